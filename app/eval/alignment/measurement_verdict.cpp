/*
 * Turns up to four captures into one verdict with written reasons. Each capture first has its
 * delivery checked; one that delivered too little goes no further, the others are searched for
 * dropouts, and the encoder and strength captures are analysed in stretches. Polarity is settled
 * next from both analyses, because the phase errors must be corrected for it before they are
 * graded. The Judge gathers findings along the way, and at the end they are filtered, sorted by
 * severity and reduced to the overall grade.
 */
#include "eval/alignment/measurement_verdict.h"

#include "eval/alignment/dropouts.h"
#include "eval/alignment/figure_stretches.h"
#include "eval/alignment/signal_levels.h"
#include "eval/alignment/sweep_stretches.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace orvex::alignment {

namespace {

// Seconds a stream may take to start after its measurement did.
constexpr double kStartGrace = 0.5;

// snprintf cuts a text that is too long for the buffer instead of writing past it.
std::string fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// The names are used inside the findings' sentences, in front of words such as "capture" and
// "records".
std::string captureName(link::DataSet kind) {
    switch (kind) {
    case link::DataSet::SetupStatus:
        return "status";
    case link::DataSet::EncoderSignal:
        return "encoder-signal";
    case link::DataSet::SignalStrength:
        return "signal-strength";
    case link::DataSet::PositionVelocity:
        return "position";
    }
    return "data";
}

// The position in the measurement's units, where the records carry one and the units are known.
Where placed(Where where, const CaptureFacts& facts) {
    // Where one of these is missing the raw counts remain, and whereText prints those instead. The
    // cast to double comes first, so that neither the product nor the quotient is worked out in
    // integers.
    if (where.positionCounts && facts.interpolation > 0 && facts.unitsPerCount > 0.0) {
        where.position = static_cast<double>(*where.positionCounts) * facts.interpolation / kCountsPerPeriod *
                         facts.unitsPerCount;
    }
    return where;
}

// Prefers the position in units, then the counts, then the time alone: "at 1.250 s, position
// 3.5000 mm" or "at 1.250 s, position 700 counts".
std::string whereText(const Where& where, const CaptureFacts& facts) {
    std::string text = "at " + fixed(where.seconds, 3) + " s";
    if (where.position) {
        text += ", position " + fixed(*where.position, 4) + (facts.units.empty() ? "" : " " + facts.units);
    } else if (where.positionCounts) {
        text += ", position " + std::to_string(*where.positionCounts) + " counts";
    }
    return text;
}

// The Fail return stands after the switch so that a value outside the enumerators also counts as a
// failure.
Overall overallOfGrade(Grade grade) {
    switch (grade) {
    case Grade::Pass:
        return Overall::Pass;
    case Grade::Warn:
        return Overall::Warn;
    case Grade::Fail:
        break;
    }
    return Overall::Fail;
}

// Coverage: too little seen is not judged rather than failed.
Overall coverageGrade(const Band& band, double value) {
    const Grade grade = gradeOf(band, value);
    return grade == Grade::Fail ? Overall::NotJudged : overallOfGrade(grade);
}

// How far a value lies beyond its pass interval, in widths of that interval (negative inside): the
// worse of two stretches with the same grade is the one nearer to the next grade.
double beyond(const Band& band, double value) {
    // Comparisons with NaN are false, so without this a NaN could not displace another candidate
    // of the same grade.
    if (std::isnan(value)) {
        return std::numeric_limits<double>::infinity();
    }
    // The floor keeps a band whose two pass limits are equal from dividing by zero.
    const double width = std::max(band.passHigh - band.passLow, 1e-9);
    // With a pass interval of -2 to 2, the value 3 lies 1 / 4 = 0.25 widths beyond it, while 0
    // gives -2 / 4 = -0.5.
    return std::max(band.passLow - value, value - band.passHigh) / width;
}

// How a quantity is worded and rounded in a finding. The unit brings its own leading space, so it
// is appended directly; the degree sign has none.
struct QuantityText {
    const char* name;
    const char* unit;
    int decimals;
};

QuantityText quantityText(Quantity q) {
    switch (q) {
    case Quantity::AmplitudeX:
        return {"amplitude of x", " % FS", 1};
    case Quantity::AmplitudeY:
        return {"amplitude of y", " % FS", 1};
    case Quantity::AmplitudeRatio:
        return {"amplitude ratio x/y", "", 3};
    case Quantity::OffsetX:
        return {"offset of x", " % FS", 2};
    case Quantity::OffsetY:
        return {"offset of y", " % FS", 2};
    case Quantity::PhaseError:
        return {"phase error", "\u00b0", 1};
    case Quantity::RadiusMin:
        return {"smallest radius", " % FS", 1};
    case Quantity::RadiusMax:
        return {"largest radius", " % FS", 1};
    case Quantity::SignalMin:
        return {"weakest signal along the travel", " % FS", 1};
    case Quantity::SignalMax:
        return {"strongest signal along the travel", " % FS", 1};
    }
    return {"", "", 1};
}

// Reads a fitted stretch's value for a quantity. The two signal quantities come from the sweep and
// have no field here; judgeCaptures skips them before it calls this.
double valueOf(Quantity q, const SignalMeasurement& m) {
    switch (q) {
    case Quantity::AmplitudeX:
        return m.amplitudeX;
    case Quantity::AmplitudeY:
        return m.amplitudeY;
    case Quantity::AmplitudeRatio:
        return m.amplitudeRatio;
    case Quantity::OffsetX:
        return m.offsetX;
    case Quantity::OffsetY:
        return m.offsetY;
    case Quantity::PhaseError:
        return m.phaseError;
    case Quantity::RadiusMin:
        return m.radiusMin;
    case Quantity::RadiusMax:
        return m.radiusMax;
    case Quantity::SignalMin:
    case Quantity::SignalMax:
        break;
    }
    return 0.0;
}

// A candidate for a quantity's worst stretch.
struct Candidate {
    // The value is graded unrounded; rounding happens only in the text.
    double value = 0.0;
    Where where;
    std::string span; // "from 1.000 s to 2.000 s"
};

// Collects the outcome in two lists: findings_ for everything about whole captures and polarity,
// quantities_ for one entry per judged quantity, including those that pass. It keeps a reference
// to the limits, which must outlive it.
class Judge {
public:
    explicit Judge(const Limits& limits) : limits_(limits) {}

    void add(Finding finding) { findings_.push_back(std::move(finding)); }

    // Judges `count` against a whole-measurement band; adds a finding unless it passes.
    void whole(WholeLimit limit, FindingKind kind, link::DataSet capture, double value, bool coverage,
               std::optional<Where> where, std::string text) {
        const Band& band = bandOf(limits_, limit);
        // With `coverage` set, a value that would fail is reported as not judged, since too short
        // a movement says nothing about the signals.
        const Overall grade = coverage ? coverageGrade(band, value) : overallOfGrade(gradeOf(band, value));
        if (grade != Overall::Pass) {
            add({kind, grade, std::nullopt, capture, value, band, std::move(where), std::move(text)});
        }
    }

    // Picks the worst candidate of a quantity and records it.
    void quantity(Quantity q, link::DataSet capture, const std::vector<Candidate>& candidates,
                  const CaptureFacts& facts) {
        // A quantity without candidates gets no entry at all, rather than a pass.
        if (candidates.empty()) {
            return;
        }
        const Band& band = bandOf(limits_, q);
        const Candidate* worst = nullptr;
        Grade worstGrade = Grade::Pass;
        for (const Candidate& c : candidates) {
            const Grade grade = gradeOf(band, c.value);
            // The grade decides first and the distance beyond the band second. Both comparisons
            // are strict, so of equal candidates the earliest stays. The first relies on Grade's
            // enumerators rising from Pass to Fail.
            if (worst == nullptr || grade > worstGrade ||
                (grade == worstGrade && beyond(band, c.value) > beyond(band, worst->value))) {
                worst = &c;
                worstGrade = grade;
            }
        }
        const QuantityText t = quantityText(q);
        const auto interval = [&](double low, double high) {
            return fixed(low, t.decimals) + " .. " + fixed(high, t.decimals) + t.unit;
        };
        // A fitted stretch is described by its time span, a sweep value by its place; an empty
        // span selects the latter.
        std::string text = std::string(t.name) + " " + fixed(worst->value, t.decimals) + t.unit + " " +
                           (worst->span.empty() ? whereText(worst->where, facts) : worst->span) + " (pass " +
                           interval(band.passLow, band.passHigh) + ", warn " +
                           interval(band.warnLow, band.warnHigh) + ")";
        // Recorded whatever the grade, because the verdict lists passing quantities too;
        // judgeCaptures filters the reasons later.
        quantities_.push_back({FindingKind::Quantity, overallOfGrade(worstGrade), q, capture, worst->value,
                               band, worst->where, text});
    }

    // These two give access to the lists themselves, so that judgeCaptures can move them out once
    // judging is over.
    std::vector<Finding>& findings() { return findings_; }
    std::vector<Finding>& quantities() { return quantities_; }
    const Limits& limits() const { return limits_; }

private:
    const Limits& limits_;
    std::vector<Finding> findings_;
    std::vector<Finding> quantities_;
};

// What every capture is judged on: records against the line's rate, line errors, the end. True when
// the capture delivered enough to judge what it shows.
template <typename Sample>
bool judgeDelivery(Judge& judge, link::DataSet kind, const Capture<Sample>& capture,
                   CaptureCoverage& coverage) {
    const CaptureFacts& facts = capture.facts;
    const std::string name = captureName(kind);
    coverage.kind = kind;
    coverage.seconds = facts.seconds;
    // Filled in before any early return, so a starved capture still shows what it received.
    coverage.received = capture.records.size();
    // The line owes records from the moment the stream started, which comes a little after the
    // measurement's start (a sync and the stream's request): up to kStartGrace of that is not owed.
    const double started =
        capture.records.empty() ? 0.0 : std::clamp(capture.records.front().t, 0.0, kStartGrace);
    // At 1000 records a second over 10 s, a first record at 0.2 s leaves 9800 expected. One at 3 s
    // is credited only 0.5 s, leaving 9500, so a late start still shows as missing records. With
    // no records the full 10000 are owed.
    coverage.expected =
        std::max(facts.expectedRecordsPerSecond, 0.0) * std::max(facts.seconds - started, 0.0);
    coverage.refused = facts.refused;

    const auto arrived = static_cast<double>(coverage.received) + static_cast<double>(facts.refused);
    // The test also keeps the division below from meeting zero. 990 records received and 10
    // refused make a share of 1 %.
    if (facts.refused > 0) {
        const double share = 100.0 * static_cast<double>(facts.refused) / arrived;
        judge.whole(WholeLimit::LineErrors, FindingKind::LineErrors, kind, share, false, std::nullopt,
                    "the line corrupted " + std::to_string(facts.refused) + " of " +
                        std::to_string(static_cast<long long>(arrived)) + " " + name +
                        " records \u2014 check the cable");
    }
    // Other ends add no finding. The warning carries no band because no limit was applied; the
    // records up to the end are still judged.
    if (facts.end == link::MeasurementEnd::ConnectionLost || facts.end == link::MeasurementEnd::Full) {
        judge.add(
            {FindingKind::EndedEarly, Overall::Warn, std::nullopt, kind, facts.seconds, std::nullopt,
             Where{facts.seconds, std::nullopt, std::nullopt},
             "the " + name + " capture ended early at " + fixed(facts.seconds, 1) + " s (" +
                 (facts.end == link::MeasurementEnd::Full ? "its log was full" : "the connection was lost") +
                 "): what followed is not judged"});
    }
    // There is nothing to divide by here. This also covers a capture so short that the start
    // allowance uses up all its time.
    if (coverage.expected <= 0.0) {
        return true; // a file: the line's rate is not known
    }
    // Refused records are left out of the share, so heavy line errors can starve a capture as
    // well.
    const double share = 100.0 * static_cast<double>(coverage.received) / coverage.expected;
    const Band& band = bandOf(judge.limits(), WholeLimit::RecordsReceived);
    const Overall grade = coverageGrade(band, share);
    if (grade != Overall::Pass) {
        // coverageGrade turns a failure into NotJudged, so only Warn and NotJudged arrive here. A
        // warning is reported, but the capture is still used.
        const bool starved = grade == Overall::NotJudged;
        judge.add({FindingKind::Starved, grade, std::nullopt, kind, share, band, std::nullopt,
                   "the line delivered " + std::to_string(coverage.received) + " of the " +
                       std::to_string(std::llround(coverage.expected)) + " " + name +
                       " records it should have in " + fixed(facts.seconds, 1) + " s (" + fixed(share, 1) +
                       " %)" + (starved ? ": a starved capture, not judged" : "")});
        return !starved;
    }
    return true;
}

// Dropouts below the red and the yellow level.
void judgeDropouts(Judge& judge, link::DataSet kind, std::span<const LevelPoint> levels,
                   const CaptureFacts& facts, CaptureCoverage& coverage) {
    // Each level gets its own search over the same records, so one dip can count under both.
    coverage.red = findDropouts(levels, kRedLevelPercent);
    coverage.yellow = findDropouts(levels, kYellowLevelPercent);
    const auto report = [&](Dropouts& d, WholeLimit limit, FindingKind findingKind, const char* colour,
                            const char* band) {
        // Written back into the coverage, so the verdict carries the position in units as well as
        // the text does.
        if (d.longestAt) {
            d.longestAt = placed(*d.longestAt, facts);
        }
        // Without a run there is no longest place, and the text below reads it.
        if (d.count == 0) {
            return;
        }
        // The number of runs is what the band grades; their lengths only appear in the text.
        judge.whole(limit, findingKind, kind, d.count, false, d.longestAt,
                    std::string("the signal fell to the ") + colour + " level (" + band + " on the gauge, " +
                        fixed(d.levelPercent, 1) + " % of A/D full scale) or below " +
                        std::to_string(d.count) + (d.count == 1 ? " time" : " times") + " in the " +
                        captureName(kind) + " capture, the longest for " + fixed(d.longestSeconds * 1e3, 1) +
                        " ms " + whereText(*d.longestAt, facts) + ", " + fixed(d.totalSeconds * 1e3, 1) +
                        " ms in all");
    };
    report(coverage.red, WholeLimit::RedDropouts, FindingKind::RedDropouts, "red", "Poor");
    report(coverage.yellow, WholeLimit::YellowDropouts, FindingKind::YellowDropouts, "yellow", "Marginal");
}

std::string spanText(double from, double to) {
    return "from " + fixed(from, 3) + " s to " + fixed(to, 3) + " s";
}

// The phase error of a figure whose pair turns against its counter: the fit sees phi and 180 - phi
// alike, and the direction tells which it is.
double phaseWithPolarity(double fitted, bool reversed) {
    // The fit takes phi from an arcsine and so stays within -90 to 90 degrees. When the direction
    // is reversed, 10 becomes 170 and -10 becomes -170; the sign is kept.
    if (!reversed) {
        return fitted;
    }
    return (fitted >= 0.0 ? 180.0 : -180.0) - fitted;
}

} // namespace

// An unexpected value reads as FAIL, so it cannot pass for a good result.
std::string_view overallText(Overall overall) {
    switch (overall) {
    case Overall::Pass:
        return "PASS";
    case Overall::Warn:
        return "WARN";
    case Overall::NotJudged:
        return "NOT JUDGED";
    case Overall::Fail:
        return "FAIL";
    }
    return "FAIL";
}

// Fixed keys for the kinds of finding, separate from the sentences. Those for line errors and
// dropouts are spelled like the limits' keys.
std::string_view findingKey(FindingKind kind) {
    switch (kind) {
    case FindingKind::Quantity:
        return "quantity";
    case FindingKind::Polarity:
        return "polarity";
    case FindingKind::LineErrors:
        return "line_errors";
    case FindingKind::RedDropouts:
        return "dropouts_red";
    case FindingKind::YellowDropouts:
        return "dropouts_yellow";
    case FindingKind::Starved:
        return "starved";
    case FindingKind::FigureCoverage:
        return "figure_coverage";
    case FindingKind::TravelCoverage:
        return "travel_coverage";
    case FindingKind::MissingCapture:
        return "missing_capture";
    case FindingKind::EndedEarly:
        return "ended_early";
    }
    return "quantity";
}

// Takes the highest grade, which relies on Overall's enumerators being ordered by severity. No
// findings at all give Pass.
Overall overallOf(std::span<const Finding> findings) {
    Overall overall = Overall::Pass;
    for (const Finding& f : findings) {
        overall = std::max(overall, f.grade);
    }
    return overall;
}

// The order of the steps matters: delivery before analysis, both analyses before polarity,
// polarity before the quantities. The analyses stay empty when their capture is missing or
// starved, and the later steps test for that.
MeasurementVerdict judgeCaptures(const Captures& captures, const Limits& limits) {
    MeasurementVerdict verdict;
    Judge judge(limits);
    std::optional<FigureAnalysis> figure;
    std::optional<SweepAnalysis> sweep;
    bool sweepCovered = false;

    // A missing encoder or strength capture is a finding of its own, since quantities depend on
    // it. Missing position and status captures pass in silence.
    if (!captures.encoder) {
        judge.add({FindingKind::MissingCapture, Overall::NotJudged, std::nullopt,
                   link::DataSet::EncoderSignal, 0.0, std::nullopt, std::nullopt,
                   "no encoder-signal capture: the figure is not judged"});
    } else {
        const auto& c = *captures.encoder;
        CaptureCoverage coverage;
        if (judgeDelivery(judge, link::DataSet::EncoderSignal, c, coverage)) {
            std::vector<LevelPoint> levels;
            levels.reserve(c.records.size());
            for (const auto& r : c.records) {
                // The levels of this capture carry no position, so its dropouts are placed by time
                // alone.
                levels.push_back({r.t, vectorPercent(r.xAD, r.yAD), std::nullopt});
            }
            judgeDropouts(judge, link::DataSet::EncoderSignal, levels, c.facts, coverage);
            figure = analyseFigure(c.records);
            coverage.periods = figure->periods;
            // Graded as coverage: too few periods give NotJudged, not a failure of the signals.
            judge.whole(WholeLimit::FigurePeriods, FindingKind::FigureCoverage, link::DataSet::EncoderSignal,
                        figure->periods, true, std::nullopt,
                        "the encoder-signal capture covered " + fixed(figure->periods, 2) +
                            " signal periods: move the scale through at least " +
                            fixed(limits.figurePeriods.passLow, 0) + " periods while it runs");
            const bool anyFitted = std::any_of(figure->stretches.begin(), figure->stretches.end(),
                                               [](const auto& s) { return s.fitted; });
            // Below the warn limit the coverage finding above already explains why nothing was
            // fitted, so a second reason is held back.
            if (!anyFitted && figure->periods >= limits.figurePeriods.warnLow) {
                judge.add({FindingKind::FigureCoverage, Overall::NotJudged, std::nullopt,
                           link::DataSet::EncoderSignal, figure->periods, std::nullopt, std::nullopt,
                           "the encoder-signal points do not form an ellipse: the figure is not judged"});
            }
        }
        // Outside the test on purpose, so that a starved capture is listed too.
        verdict.coverage.push_back(coverage);
    }

    if (!captures.strength) {
        judge.add({FindingKind::MissingCapture, Overall::NotJudged, std::nullopt,
                   link::DataSet::SignalStrength, 0.0, std::nullopt, std::nullopt,
                   "no signal-strength capture: the signal along the travel is not judged"});
    } else {
        const auto& c = *captures.strength;
        CaptureCoverage coverage;
        if (judgeDelivery(judge, link::DataSet::SignalStrength, c, coverage)) {
            std::vector<LevelPoint> levels;
            levels.reserve(c.records.size());
            for (const auto& r : c.records) {
                levels.push_back({r.t, vectorPercent(r.xAD, r.yAD), r.position});
            }
            judgeDropouts(judge, link::DataSet::SignalStrength, levels, c.facts, coverage);
            sweep = analyseSweepStretches(c.records);
            // Done while the stretches are still in the analysis, because both the candidates and
            // the verdict take their places from there.
            for (auto& s : sweep->stretches) {
                s.minimumAt = placed(s.minimumAt, c.facts);
            }
            coverage.periods = sweep->periods;
            coverage.travelFromCounts = sweep->fromCounts;
            coverage.travelToCounts = sweep->toCounts;
            const Overall travelGrade = coverageGrade(limits.travelPeriods, sweep->periods);
            // Graded here as well as in the call below, because the weakest and strongest signal
            // are judged only when the travel sufficed. The direction of a short sweep still
            // counts for polarity.
            sweepCovered = travelGrade != Overall::NotJudged;
            judge.whole(WholeLimit::TravelPeriods, FindingKind::TravelCoverage, link::DataSet::SignalStrength,
                        sweep->periods, true, std::nullopt,
                        "the signal-strength sweep covered " + fixed(sweep->periods, 2) +
                            " signal periods of travel: sweep the scale over at least " +
                            fixed(limits.travelPeriods.passLow, 0) + " periods");
        }
        verdict.coverage.push_back(coverage);
    }

    if (captures.position) {
        CaptureCoverage coverage;
        // Only the delivery of this capture is judged, so the answer whether to go on is not
        // needed.
        judgeDelivery(judge, link::DataSet::PositionVelocity, *captures.position, coverage);
        verdict.coverage.push_back(coverage);
    }
    if (captures.status) {
        const auto& c = *captures.status;
        CaptureCoverage coverage;
        // The status records add dropouts to the verdict but no quantities.
        if (judgeDelivery(judge, link::DataSet::SetupStatus, c, coverage)) {
            std::vector<LevelPoint> levels;
            levels.reserve(c.records.size());
            for (const auto& r : c.records) {
                levels.push_back({r.t, vectorPercent(r.xAD, r.yAD), r.position});
            }
            judgeDropouts(judge, link::DataSet::SetupStatus, levels, c.facts, coverage);
        }
        verdict.coverage.push_back(coverage);
    }

    // Polarity: a counter that runs against its own signals, or against the way the scale was moved
    // first, is a fault of its own.
    const bool figureReversed = figure && figure->reversed == true;
    const bool sweepReversed = sweep && sweep->reversed == true;
    // The declared move as a sign, in the form of the sweep's firstMove; 0 when no direction was
    // declared, which switches the comparison off.
    const int declared = captures.sweepFirstMove == FirstMove::Forward    ? 1
                         : captures.sweepFirstMove == FirstMove::Backward ? -1
                                                                          : 0;
    // Needs both a declared direction and one the sweep could detect. A declared +1 against a
    // found -1 is a contradiction.
    const bool againstMove = sweep && sweep->firstMove && declared != 0 && *sweep->firstMove != declared;
    if (againstMove) {
        const CaptureFacts& facts = captures.strength->facts;
        // Reading firstMoveAt relies on the sweep analysis setting it whenever it sets firstMove.
        const Where where = placed(*sweep->firstMoveAt, facts);
        judge.add(
            {FindingKind::Polarity, Overall::Fail, std::nullopt, link::DataSet::SignalStrength, 0.0,
             std::nullopt, where,
             std::string("the counter ran ") + (declared > 0 ? "down" : "up") +
                 " at the start of the signal-strength sweep (" + whereText(where, facts) +
                 ") while the scale was moved " + (declared > 0 ? "forward" : "backward") +
                 " first: a channel is inverted (phase error near 180\u00b0) or the counting is reversed; "
                 "if the scale was moved the other way first, sweep again"});
    } else if (figureReversed || sweepReversed) {
        // When both captures show a reversal the sweep is reported, as its records also carry a
        // position. The facts must come from the same capture as the place.
        const CaptureFacts& facts = sweepReversed ? captures.strength->facts : captures.encoder->facts;
        const Where where = placed(sweepReversed ? *sweep->reversedAt : *figure->reversedAt, facts);
        judge.add({FindingKind::Polarity, Overall::Fail, std::nullopt,
                   sweepReversed ? link::DataSet::SignalStrength : link::DataSet::EncoderSignal, 0.0,
                   std::nullopt, where,
                   sweepReversed
                       ? "the signals turn against the position counter " + whereText(where, facts) +
                             ": a channel is inverted (phase error near 180\u00b0) or the counting is "
                             "reversed"
                       : "the angle register turns against the signals " + whereText(where, facts) +
                             ": the counting is reversed"});
    }
    // Three outcomes: true for any sign of reversal, false only when the declared first move
    // agrees with the sweep, otherwise unset. A figure that turns with its register does not by
    // itself settle it.
    if (againstMove || figureReversed || sweepReversed) {
        verdict.polarityReversed = true;
    } else if (sweep && sweep->firstMove && declared != 0) {
        verdict.polarityReversed = false;
    }
    // An unset polarity counts as not reversed here, so the phase errors then stay as fitted.
    const bool reversed = verdict.polarityReversed == true;

    if (figure) {
        const CaptureFacts& facts = captures.encoder->facts;
        for (FigureStretch& s : figure->stretches) {
            if (s.fitted) {
                // Changed in the stretch itself, so the graded value and the one handed out with
                // the verdict agree.
                s.values.phaseError = phaseWithPolarity(s.values.phaseError, reversed);
            }
        }
        for (const Quantity q : kQuantities) {
            if (q == Quantity::SignalMin || q == Quantity::SignalMax) {
                continue;
            }
            std::vector<Candidate> candidates;
            for (const FigureStretch& s : figure->stretches) {
                // Stretches that were still or gave no ellipse have no values to grade.
                if (s.fitted) {
                    candidates.push_back({valueOf(q, s.values),
                                          Where{s.fromSeconds, std::nullopt, std::nullopt},
                                          spanText(s.fromSeconds, s.toSeconds)});
                }
            }
            judge.quantity(q, link::DataSet::EncoderSignal, candidates, facts);
        }
        // Only after the loop, because moving empties the analysis; the candidates held copies.
        verdict.figure = std::move(figure->stretches);
    }
    if (sweep) {
        const CaptureFacts& facts = captures.strength->facts;
        std::vector<Candidate> weakest;
        std::vector<Candidate> strongest;
        for (const SweepStretch& s : sweep->stretches) {
            // minimumAt was already given its position in units above; the strongest value is
            // placed at the start of its stretch and converted here.
            weakest.push_back({s.minimum, s.minimumAt, {}});
            strongest.push_back(
                {s.maximum, placed(Where{s.fromSeconds, s.fromCounts, std::nullopt}, facts), {}});
        }
        // After too short a sweep the extremes are not graded, yet the stretches are still handed
        // over below.
        if (sweepCovered) {
            judge.quantity(Quantity::SignalMin, link::DataSet::SignalStrength, weakest, facts);
            judge.quantity(Quantity::SignalMax, link::DataSet::SignalStrength, strongest, facts);
        }
        verdict.sweep = std::move(sweep->stretches);
    }

    // The quantities in the order of kQuantities, then every finding that keeps the verdict from PASS.
    verdict.quantities = std::move(judge.quantities());
    // Entries of this list come only from Judge::quantity, which fills in the quantity, so reading
    // it in the comparison is sound.
    std::stable_sort(verdict.quantities.begin(), verdict.quantities.end(),
                     [](const Finding& a, const Finding& b) {
                         return static_cast<int>(*a.quantity) < static_cast<int>(*b.quantity);
                     });
    std::vector<Finding> all = std::move(judge.findings());
    // Copies, so that moving findings into the reasons below leaves the list of quantities intact.
    all.insert(all.end(), verdict.quantities.begin(), verdict.quantities.end());
    for (Finding& f : all) {
        if (f.grade != Overall::Pass) {
            verdict.reasons.push_back(std::move(f));
        }
    }
    // Worst first. Being stable, the sort keeps capture and polarity findings ahead of quantities
    // of the same grade, each in the order they were added.
    std::stable_sort(verdict.reasons.begin(), verdict.reasons.end(),
                     [](const Finding& a, const Finding& b) { return a.grade > b.grade; });
    // Passing findings were left out, which does not alter the maximum; with no reasons the result
    // is Pass.
    verdict.overall = overallOf(verdict.reasons);
    return verdict;
}

// Reduces a verdict to its graded quantities, leaving out dropouts, delivery and polarity. Its
// overall grade can therefore be better than the full verdict's.
Verdict quantityVerdict(const MeasurementVerdict& verdict) {
    Verdict out;
    for (const Finding& f : verdict.quantities) {
        // Quantities take their grade from overallOfGrade, which has no NotJudged, so the last
        // branch stands for real failures.
        const Grade grade = f.grade == Overall::Pass   ? Grade::Pass
                            : f.grade == Overall::Warn ? Grade::Warn
                                                       : Grade::Fail;
        out.judgements.push_back({*f.quantity, f.value, f.band.value_or(Band{}), grade});
        // overall stays empty when no quantity was judged, which keeps that case apart from a
        // pass.
        out.overall = std::max(out.overall.value_or(Grade::Pass), grade);
    }
    return out;
}

} // namespace orvex::alignment
