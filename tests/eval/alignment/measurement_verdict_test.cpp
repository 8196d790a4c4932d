// The verdict on whole captures: each real event of a scene (a dip, a zone, a phase error in one
// stretch, an inverted channel, a starved or corrupted line, a sweep that stood still) ends in the
// right overall verdict, with its own reason and where it lies; a clean scene passes; every stretch is
// measured within the accuracy the alignment needs.
#include "eval/alignment/limits_text.h"
#include "eval/alignment/measurement_verdict.h"
#include "synthetic_capture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace orvex::alignment {
namespace {

using test::Scene;

constexpr double kA = 920.0; // 44.9 % of full scale: the gauge's optimal band

// A good head, but not an ideal one: small offsets (6 counts are 0.3 %), half a degree of phase
// and some noise. These must stay inside the default pass bands, since the Clean case expects no
// reasons at all.
test::Figure aligned() {
    test::Figure f;
    f.amplitudeX = f.amplitudeY = kA;
    f.offsetX = 6.0;
    f.offsetY = -4.0;
    f.phaseDegrees = 0.5;
    f.noise = 3.0;
    return f;
}

// The figure: back and forth over six periods for ten seconds.
Scene figureScene() {
    Scene s;
    s.figure = aligned();
    s.periodsAt = test::backAndForth(3.0, 4.0);
    // Over the scene's ten seconds this makes 3500 records, about 2.9 ms apart. The tolerances on
    // dip times and the expected count in the stored-measurement test rest on it.
    s.recordsPerSecond = 350.0;
    return s;
}

// The sweep: twenty periods at two periods a second.
Scene sweepScene() {
    Scene s;
    s.figure = aligned();
    // At this speed the position in periods is twice the time in seconds, so a dip at 4.0 s lies
    // at 8 periods. The expected places in the cases are worked out that way.
    s.periodsAt = test::constantMotion(2.0);
    s.recordsPerSecond = 250.0;
    s.seed = 2;
    return s;
}

// One period is 4096 counts, so a position of 8 periods is 32768 counts, or 160 um.
constexpr double kUnitsPerCount = 20.0 / 4096.0; // um: a 20 um grating at N = 4096

// The rate is the one the scene was meant to deliver, not the one it did, so thinning a scene with
// keepEvery shows up as missing records. Fields not set here, such as refused and end, keep their
// defaults until a case's facts hook changes them.
CaptureFacts factsOf(const Scene& s) {
    CaptureFacts f;
    f.seconds = s.seconds;
    f.expectedRecordsPerSecond = s.recordsPerSecond;
    f.interpolation = 4096;
    f.unitsPerCount = kUnitsPerCount;
    f.units = "um";
    return f;
}

// One row of the table. The test looks up the first finding that matches reason and, if given,
// quantity, so others may stand before it. An empty optional means that property is not checked,
// and reason is not looked at when overall is Pass.
struct Case {
    const char* name;
    std::function<void(Scene& figure, Scene& sweep)> change;
    Overall overall;
    FindingKind reason;                               // the first reason
    std::optional<Quantity> quantity;                 // the first reason's quantity
    std::optional<std::pair<double, double>> seconds; // where the first reason lies
    std::optional<std::pair<double, double>> periods; // and along the travel
    // Last and defaulted, so a row that does not touch the line's report can leave it out.
    std::function<void(CaptureFacts& figure, CaptureFacts& sweep)> facts = {};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Used as the message on failed checks: the overall verdict, then one line for each reason with
// its grade.
std::string reasonsText(const MeasurementVerdict& v) {
    std::string text = std::string(overallText(v.overall)) + ":";
    for (const Finding& f : v.reasons) {
        text += "\n  [" + std::string(overallText(f.grade)) + "] " + f.text;
    }
    return text;
}

// Builds both captures from the scenes and judges them with the default limits. The static vectors
// are refilled on each call, so a verdict's spans must not be used after the next call. Tests that
// need other limits, a declared first move or a status capture build their Captures themselves.
MeasurementVerdict judgeScenes(const Scene& figure, const Scene& sweep,
                               const std::function<void(CaptureFacts&, CaptureFacts&)>& facts = {}) {
    static std::vector<link::EncoderSample> encoder; // the verdict's spans point into them
    static std::vector<link::StrengthSample> strength;
    encoder = test::encoderCapture(figure);
    strength = test::strengthCapture(sweep);
    Captures c;
    c.encoder = Capture<link::EncoderSample>{encoder, factsOf(figure)};
    c.strength = Capture<link::StrengthSample>{strength, factsOf(sweep)};
    // Runs after the records are made, so it changes what is reported about a capture, not the
    // records in it. The test is needed because calling an empty std::function throws.
    if (facts) {
        facts(c.encoder->facts, c.strength->facts);
    }
    // sweepFirstMove is left at its default. SweepBackwardFirst fails on polarity through this
    // path, so that default takes the first move to be forward.
    return judgeCaptures(c, defaultLimits());
}

class Events : public ::testing::TestWithParam<Case> {};

TEST_P(Events, EndInTheRightVerdictWithTheRightReasonAndPlace) {
    const Case& c = GetParam();
    Scene figure = figureScene();
    Scene sweep = sweepScene();
    if (c.change) {
        c.change(figure, sweep);
    }
    const MeasurementVerdict v = judgeScenes(figure, sweep, c.facts);
    EXPECT_EQ(v.overall, c.overall) << reasonsText(v);
    // A pass must come with no reasons at all, and the rest is skipped because there is no finding
    // to look up.
    if (c.overall == Overall::Pass) {
        EXPECT_TRUE(v.reasons.empty()) << reasonsText(v);
        return;
    }
    // The reason the case is about (others may stand beside it: a zone is also a dropout).
    const auto it = std::find_if(v.reasons.begin(), v.reasons.end(), [&](const Finding& f) {
        return f.kind == c.reason && (!c.quantity || f.quantity == c.quantity);
    });
    ASSERT_NE(it, v.reasons.end()) << reasonsText(v);
    const Finding& first = *it;
    // The finding has to carry the overall grade itself; otherwise the verdict could be right
    // because of some other finding.
    EXPECT_EQ(first.grade, c.overall) << reasonsText(v);
    EXPECT_FALSE(first.text.empty());
    if (c.seconds) {
        ASSERT_TRUE(first.where) << reasonsText(v);
        EXPECT_GE(first.where->seconds, c.seconds->first) << reasonsText(v);
        EXPECT_LE(first.where->seconds, c.seconds->second) << reasonsText(v);
    }
    // Needs both forms of the place: the counts, turned into periods here, and the position in
    // units, which must agree with them at 20 um a period.
    if (c.periods) {
        ASSERT_TRUE(first.where && first.where->positionCounts) << reasonsText(v);
        const double periods = *first.where->positionCounts / 4096.0;
        EXPECT_GE(periods, c.periods->first) << reasonsText(v);
        EXPECT_LE(periods, c.periods->second) << reasonsText(v);
        ASSERT_TRUE(first.where->position);
        EXPECT_NEAR(*first.where->position, periods * 20.0, 1e-6); // in the units: um
    }
}

const Case kCases[] = {
    {"Clean", {}, Overall::Pass, FindingKind::Quantity, {}, {}, {}},
    {"DipToPoorInTheFigure",
     [](Scene& f, Scene&) { f.gainAt = test::dipAt(5.0, 5.008, 0.3); },
     Overall::Fail,
     FindingKind::RedDropouts,
     {},
     std::pair{4.995, 5.01},
     {}},
    {"DipToZeroInTheSweep",
     [](Scene&, Scene& s) { s.gainAt = test::dipAt(4.0, 4.1, 0.0); },
     Overall::Fail,
     FindingKind::RedDropouts,
     {},
     std::pair{3.995, 4.01},
     std::pair{7.9, 8.1}},
    {"MarginalZoneAlongTheTravel",
     [](Scene&, Scene& s) { s.gainAt = test::zoneAt(10.0, 12.0, 0.45); },
     Overall::Warn,
     FindingKind::Quantity,
     Quantity::SignalMin,
     {},
     std::pair{9.9, 12.1}},
    {"PoorZoneAlongTheTravel",
     [](Scene&, Scene& s) { s.gainAt = test::zoneAt(14.0, 15.0, 0.3); },
     Overall::Fail,
     FindingKind::Quantity,
     Quantity::SignalMin,
     {},
     std::pair{13.9, 15.1}},
    {"PhaseErrorTooLarge",
     [](Scene& f, Scene&) { f.figure.phaseDegrees = 7.0; },
     Overall::Fail,
     FindingKind::Quantity,
     Quantity::PhaseError,
     {},
     {}},
    {"AmplitudeMismatch",
     [](Scene& f, Scene&) { f.figure.amplitudeY = 0.85 * kA; },
     Overall::Fail,
     FindingKind::Quantity,
     Quantity::AmplitudeRatio,
     {},
     {}},
    {"LargeOffset",
     [](Scene& f, Scene&) { f.figure.offsetX = 0.04 * 2048.0; },
     Overall::Fail,
     FindingKind::Quantity,
     Quantity::OffsetX,
     {},
     {}},
    {"InvertedChannel178",
     [](Scene& f, Scene& s) { f.figure.phaseDegrees = s.figure.phaseDegrees = 178.0; },
     Overall::Fail,
     FindingKind::Polarity,
     {},
     {},
     {}},
    {"InvertedChannel180",
     [](Scene& f, Scene& s) { f.figure.phaseDegrees = s.figure.phaseDegrees = 180.0; },
     Overall::Fail,
     FindingKind::Polarity,
     {},
     {},
     {}},
    {"StarvedSweep",
     [](Scene&, Scene& s) { s.keepEvery = 30; },
     Overall::NotJudged,
     FindingKind::Starved,
     {},
     {},
     {}},
    {"SweepThatStoodStill",
     [](Scene&, Scene& s) { s.periodsAt = [](double) { return 0.3; }; },
     Overall::NotJudged,
     FindingKind::TravelCoverage,
     {},
     {},
     {}},
    {"FigureThatStoodStill",
     [](Scene& f, Scene&) { f.periodsAt = [](double t) { return 0.2 * std::sin(t); }; },
     Overall::NotJudged,
     FindingKind::FigureCoverage,
     {},
     {},
     {}},
    // Faster than the records can follow, the angle seems to turn slowly (aliased): the points still
    // lie on the figure, and its fits hold.
    {"FigureFasterThanTheRecords",
     [](Scene& f, Scene&) { f.periodsAt = test::constantMotion(157.7); },
     Overall::Pass,
     FindingKind::Quantity,
     {},
     {},
     {}},
    {"FastSweep",
     [](Scene&, Scene& s) { s.periodsAt = test::constantMotion(5000.0); },
     Overall::Pass,
     FindingKind::Quantity,
     {},
     {},
     {}},
    {"SweepBackwardFirst",
     [](Scene&, Scene& s) { s.periodsAt = test::constantMotion(-2.0); },
     Overall::Fail,
     FindingKind::Polarity,
     {},
     std::pair{0.0, 0.5},
     std::pair{-0.6, -0.4}},
    {"CounterKeepsTheMotionAgainstAMirroredPair",
     [](Scene& f, Scene& s) {
         // The phase is set on both scenes because one head makes both captures. With the flag,
         // whole periods go on counting with the motion while the signals are mirrored, and this
         // must still be found as a polarity fault.
         f.figure.phaseDegrees = s.figure.phaseDegrees = 178.0;
         f.wholePeriodsFollowMotion = s.wholePeriodsFollowMotion = true;
     },
     Overall::Fail,
     FindingKind::Polarity,
     {},
     {},
     {}},
    {"CorruptingLine",
     {},
     Overall::Fail,
     FindingKind::LineErrors,
     {},
     {},
     {},
     [](CaptureFacts&, CaptureFacts& s) { s.refused = 250; }},
    {"OneLineError",
     {},
     Overall::Warn,
     FindingKind::LineErrors,
     {},
     {},
     {},
     [](CaptureFacts& f, CaptureFacts&) { f.refused = 1; }},
    {"ConnectionLost",
     {},
     Overall::Warn,
     FindingKind::EndedEarly,
     {},
     {},
     {},
     [](CaptureFacts& f, CaptureFacts&) { f.end = link::MeasurementEnd::ConnectionLost; }},
};

INSTANTIATE_TEST_SUITE_P(Scenes, Events, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The worst stretch decides and tells where: a phase error that appears after five seconds fails there,
// although the mean over the capture would pass.
TEST(WholeMeasurement, TheWorstStretchDecidesAndSaysWhere) {
    // Joins two captures of five seconds, with 0.5 degrees and then 6 degrees of phase error.
    // Averaged, that is 3.25 degrees, so a judgement on the mean would hide the second half.
    Scene early = figureScene();
    early.seconds = 5.0;
    Scene late = early;
    late.figure.phaseDegrees = 6.0;
    late.seed = 9;
    std::vector<link::EncoderSample> encoder = test::encoderCapture(early);
    for (link::EncoderSample r : test::encoderCapture(late)) {
        // Moves the second half behind the first, so that time keeps rising across the join
        // instead of starting again at zero.
        r.t += 5.0;
        encoder.push_back(r);
    }
    const auto strength = test::strengthCapture(sweepScene());
    Captures c;
    // The facts come from the full ten-second scene. Those of early would promise 5 s and 1750
    // records while the joined capture holds 3500.
    Scene whole = figureScene();
    c.encoder = Capture<link::EncoderSample>{encoder, factsOf(whole)};
    c.strength = Capture<link::StrengthSample>{strength, factsOf(sweepScene())};
    const MeasurementVerdict v = judgeCaptures(c, defaultLimits());
    ASSERT_EQ(v.overall, Overall::Fail) << reasonsText(v);
    const Finding& phase = v.reasons.front();
    ASSERT_EQ(phase.quantity, Quantity::PhaseError) << reasonsText(v);
    EXPECT_NEAR(phase.value, 6.0, 1.0);
    ASSERT_TRUE(phase.where);
    // The change is at 5.0 s; the half second below it allows for a stretch that starts before the
    // join and reaches into the faulty part.
    EXPECT_GE(phase.where->seconds, 4.5);
}

// Among stretches that all pass, the one nearest a limit is the one reported.
TEST(WholeMeasurement, AmongPassingStretchesTheNearestToALimitIsShown) {
    // Here both halves pass, at 1.5 and 0 degrees, so the grade does not say which stretch to
    // show. The first half must be chosen, as 1.5 is nearer to a limit than 0.
    Scene early = figureScene();
    early.seconds = 5.0;
    early.figure.phaseDegrees = 1.5;
    Scene late = early;
    late.figure.phaseDegrees = 0.0;
    late.seed = 9;
    std::vector<link::EncoderSample> encoder = test::encoderCapture(early);
    for (link::EncoderSample r : test::encoderCapture(late)) {
        r.t += 5.0;
        encoder.push_back(r);
    }
    Captures c;
    // No signal-strength capture is given, so the overall verdict is not checked here; the
    // figure's quantities are reported all the same.
    c.encoder = Capture<link::EncoderSample>{encoder, factsOf(figureScene())};
    const MeasurementVerdict v = judgeCaptures(c, defaultLimits());
    const auto phase = std::find_if(v.quantities.begin(), v.quantities.end(),
                                    [](const Finding& f) { return f.quantity == Quantity::PhaseError; });
    ASSERT_NE(phase, v.quantities.end());
    EXPECT_EQ(phase->grade, Overall::Pass);
    EXPECT_NEAR(phase->value, 1.5, 0.5);
    ASSERT_TRUE(phase->where);
    EXPECT_LT(phase->where->seconds, 5.0);
}

// A dip is a dropout, not a misaligned head: the records below the red level stay out of the fits, so
// every quantity of the figure still passes beside the dropout's FAIL.
TEST(WholeMeasurement, ADipIsADropoutNotAMisalignment) {
    Scene figure = figureScene();
    // Signal lost for 0.1 s, some 35 records at 350 a second. Taken into the fits, they would pull
    // points to the centre of the figure.
    figure.gainAt = test::dipAt(5.0, 5.1, 0.0);
    const MeasurementVerdict v = judgeScenes(figure, sweepScene());
    EXPECT_EQ(v.overall, Overall::Fail);
    for (const Finding& f : v.reasons) {
        EXPECT_NE(f.kind, FindingKind::Quantity) << f.text;
    }
    ASSERT_FALSE(v.reasons.empty());
    EXPECT_EQ(v.reasons.front().kind, FindingKind::RedDropouts);
    ASSERT_EQ(v.coverage.size(), 2u);
    // Coverage starts with the encoder-signal capture. The tolerance is about two record intervals
    // of 2.9 ms, since a dip can be timed no finer than its records.
    EXPECT_NEAR(v.coverage[0].red.longestSeconds, 0.1, 0.006);
}

// The fit alone reads an inverted channel's 178 degrees as 2; the direction makes it 178 again.
TEST(WholeMeasurement, AnInvertedChannelsPhaseReadsNearItsTrueValue) {
    // One angle on each side of 180, because the sign must survive as well: -177 has to read near
    // -177, not 177 or 183.
    for (const double phase : {178.0, -177.0}) {
        Scene figure = figureScene();
        Scene sweep = sweepScene();
        figure.figure.phaseDegrees = sweep.figure.phaseDegrees = phase;
        const MeasurementVerdict v = judgeScenes(figure, sweep);
        // polarityReversed is an optional, so this comparison also fails when the direction could
        // not be told. The clean scene below must likewise give false, not an empty value.
        ASSERT_EQ(v.polarityReversed, true) << phase;
        const auto it = std::find_if(v.quantities.begin(), v.quantities.end(),
                                     [](const Finding& f) { return f.quantity == Quantity::PhaseError; });
        ASSERT_NE(it, v.quantities.end());
        EXPECT_NEAR(it->value, phase, 1.0);
        EXPECT_EQ(it->grade, Overall::Fail);
    }
    const MeasurementVerdict clean = judgeScenes(figureScene(), sweepScene());
    EXPECT_EQ(clean.polarityReversed, false);
}

// A mirrored pair is counted consistently against the motion: only the way the scale was moved first
// tells it from a good head moved the other way.
TEST(WholeMeasurement, TheFirstMoveIsTheReferenceForTheCountingDirection) {
    struct Row {
        const char* name;
        double velocity; // of the sweep, periods a second
        double phase;
        FirstMove declared;
        Overall overall;
        // Empty means that the direction cannot be decided, which is different from false.
        std::optional<bool> reversed;
    };
    // In the third row the sweep goes backward, but the mirrored pair counts it forward; with
    // backward declared, the two disagree and the head is reversed. In the fourth the counting
    // runs backward with nothing declared, just as a good head moved backward would look, so the
    // answer stays empty.
    const Row rows[] = {
        {"forward as declared", 2.0, 0.5, FirstMove::Forward, Overall::Pass, false},
        {"backward as declared", -2.0, 0.5, FirstMove::Backward, Overall::Pass, false},
        {"inverted, backward declared", -2.0, 178.0, FirstMove::Backward, Overall::Fail, true},
        {"inverted, nothing declared", 2.0, 178.0, FirstMove::Unknown, Overall::Pass, std::nullopt},
        {"good head, nothing declared", 2.0, 0.5, FirstMove::Unknown, Overall::Pass, std::nullopt},
    };
    for (const Row& r : rows) {
        Scene figure = figureScene();
        Scene sweep = sweepScene();
        sweep.periodsAt = test::constantMotion(r.velocity);
        figure.figure.phaseDegrees = sweep.figure.phaseDegrees = r.phase;
        const auto encoder = test::encoderCapture(figure);
        const auto strength = test::strengthCapture(sweep);
        Captures c;
        c.encoder = Capture<link::EncoderSample>{encoder, factsOf(figure)};
        c.strength = Capture<link::StrengthSample>{strength, factsOf(sweep)};
        c.sweepFirstMove = r.declared;
        const MeasurementVerdict v = judgeCaptures(c, defaultLimits());
        EXPECT_EQ(v.polarityReversed, r.reversed) << r.name;
        // Leaves out the overall verdict for the inverted head with nothing declared; that row
        // checks polarityReversed alone.
        if (r.phase < 90.0 || r.declared != FirstMove::Unknown) {
            EXPECT_EQ(v.overall, r.overall) << r.name << "\n" << reasonsText(v);
        }
    }
}

// An angle register that counts against its own signals is reversed counting, found in the
// encoder-signal capture alone.
TEST(WholeMeasurement, AnAngleRegisterCountingAgainstItsSignalsFails) {
    auto encoder = test::encoderCapture(figureScene());
    for (link::EncoderSample& r : encoder) {
        // The angle sits in the upper 12 bits of the register. It becomes 4096 minus itself, so 1
        // turns into 4095 and 1024 into 3072; the outer mask brings 4096 back to 0 when the angle
        // is 0. The signals are left alone, so the two now turn in opposite directions.
        r.angle = static_cast<uint16_t>(((4096 - ((r.angle >> 4) & 0xFFF)) & 0xFFF) << 4);
    }
    const auto strength = test::strengthCapture(sweepScene());
    Captures c;
    c.encoder = Capture<link::EncoderSample>{encoder, factsOf(figureScene())};
    c.strength = Capture<link::StrengthSample>{strength, factsOf(sweepScene())};
    const MeasurementVerdict v = judgeCaptures(c, defaultLimits());
    EXPECT_EQ(v.overall, Overall::Fail) << reasonsText(v);
    ASSERT_FALSE(v.reasons.empty());
    EXPECT_EQ(v.reasons.front().kind, FindingKind::Polarity) << reasonsText(v);
    // The sweep is unchanged, so the finding must name the encoder-signal capture.
    EXPECT_EQ(v.reasons.front().capture, link::DataSet::EncoderSignal);
    EXPECT_EQ(v.polarityReversed, true);
}

// Every stretch of a misaligned head, in every motion, within +-1 % FS amplitude, +-0.5 % FS offset and
// +-1 degree phase of the truth.
TEST(WholeMeasurement, EveryStretchIsMeasuredAccurately) {
    struct Head {
        double ax, ay, ox, oy, phase;
    };
    const Head heads[] = {{920, 920, 0, 0, 0},
                          {1200, 1000, 40, -30, 4},
                          {500, 560, -60, 20, -8},
                          {1500, 1400, 100, 90, 15},
                          {700, 650, 10, -80, -20}};
    const std::function<double(double)> motions[] = {test::backAndForth(3.0, 4.0), test::constantMotion(1.5),
                                                     test::backAndForth(1.2, 1.0)};
    int stretches = 0;
    for (const Head& h : heads) {
        for (const auto& motion : motions) {
            Scene s = figureScene();
            // Filled by position: amplitudes, offsets, phase and then noise, so it depends on the
            // order of the fields in Figure.
            s.figure = {h.ax, h.ay, h.ox, h.oy, h.phase, 3.0};
            s.periodsAt = motion;
            const auto records = test::encoderCapture(s);
            Captures c;
            c.encoder = Capture<link::EncoderSample>{records, factsOf(s)};
            const MeasurementVerdict v = judgeCaptures(c, defaultLimits());
            // Without this an empty list of stretches would skip the loop below and prove nothing
            // about accuracy.
            ASSERT_FALSE(v.figure.empty());
            for (const FigureStretch& f : v.figure) {
                ASSERT_TRUE(f.fitted) << f.fromSeconds;
                // The scene is in counts and the verdict in percent of full scale: 920 becomes
                // 44.9, and an offset of -80 becomes -3.9.
                const auto pct = [](double ad) { return ad / 2048.0 * 100.0; };
                EXPECT_NEAR(f.values.amplitudeX, pct(h.ax), 1.0) << f.fromSeconds;
                EXPECT_NEAR(f.values.amplitudeY, pct(h.ay), 1.0) << f.fromSeconds;
                EXPECT_NEAR(f.values.offsetX, pct(h.ox), 0.5) << f.fromSeconds;
                EXPECT_NEAR(f.values.offsetY, pct(h.oy), 0.5) << f.fromSeconds;
                EXPECT_NEAR(f.values.phaseError, h.phase, 1.0) << f.fromSeconds;
                ++stretches;
            }
        }
    }
    // Five heads and three motions make 15 captures, so this asks for about seven stretches from
    // each on average and guards against a division so coarse that little is tested.
    EXPECT_GT(stretches, 100);
}

// A starved capture shows how little came and is not judged: nothing it holds passes or fails.
TEST(WholeMeasurement, AStarvedCaptureIsReportedNotJudged) {
    Scene sweep = sweepScene();
    // Keeps the first record and then one in 40, which gives 63 of 2500, the number the text below
    // must show.
    sweep.keepEvery = 40;
    sweep.gainAt = test::zoneAt(5.0, 7.0, 0.3); // a fault it would otherwise show
    const MeasurementVerdict v = judgeScenes(figureScene(), sweep);
    // Fail outranks NotJudged, so this also shows that the poor zone in the few records was not
    // held against the head.
    EXPECT_EQ(v.overall, Overall::NotJudged) << reasonsText(v);
    // The quantity must be absent altogether, not just graded as a pass.
    EXPECT_TRUE(std::none_of(v.quantities.begin(), v.quantities.end(),
                             [](const Finding& f) { return f.quantity == Quantity::SignalMin; }));
    const auto starved = std::find_if(v.reasons.begin(), v.reasons.end(),
                                      [](const Finding& f) { return f.kind == FindingKind::Starved; });
    ASSERT_NE(starved, v.reasons.end());
    EXPECT_NE(starved->text.find("the line delivered 63 of the 2500 signal-strength records"),
              std::string::npos)
        << starved->text;
}

// The stream starts a little after its measurement: up to half a second of that is not owed, more is.
TEST(WholeMeasurement, TheRecordsOwedCountFromTheStreamsStart) {
    // At 250 records a second, a start 0.3 s late takes 75 off the 2500, leaving 2425 owed. A
    // start 2 s late is forgiven for half a second, 125 records, so 2375 are owed while about 2000
    // came, and the capture is reported as starved.
    for (const auto& [delay, owed] :
         {std::pair{0.3, 2500.0 - 0.3 * 250.0}, std::pair{2.0, 2500.0 - 0.5 * 250.0}}) {
        std::vector<link::StrengthSample> strength;
        for (const auto& r : test::strengthCapture(sweepScene())) {
            if (r.t >= delay) {
                strength.push_back(r);
            }
        }
        const auto encoder = test::encoderCapture(figureScene());
        Captures c;
        c.encoder = Capture<link::EncoderSample>{encoder, factsOf(figureScene())};
        c.strength = Capture<link::StrengthSample>{strength, factsOf(sweepScene())};
        const MeasurementVerdict v = judgeCaptures(c, defaultLimits());
        ASSERT_EQ(v.coverage.size(), 2u);
        EXPECT_NEAR(v.coverage[1].expected, owed, 1.0) << delay;
        const bool warned = std::any_of(v.reasons.begin(), v.reasons.end(),
                                        [](const Finding& f) { return f.kind == FindingKind::Starved; });
        EXPECT_EQ(warned, delay > 0.5) << delay << "\n" << reasonsText(v);
    }
}

TEST(WholeMeasurement, TheLineFindingNamesTheRecords) {
    // The 30 refused records are counted on top of the 2500 that arrived, which makes the 2530 in
    // the text.
    const MeasurementVerdict v =
        judgeScenes(figureScene(), sweepScene(), [](CaptureFacts&, CaptureFacts& s) { s.refused = 30; });
    ASSERT_FALSE(v.reasons.empty());
    EXPECT_EQ(v.reasons.front().text,
              "the line corrupted 30 of 2530 signal-strength records \u2014 check the cable");
}

TEST(WholeMeasurement, MissingCapturesAreNotJudged) {
    const auto records = test::encoderCapture(figureScene());
    Captures c;
    c.encoder = Capture<link::EncoderSample>{records, factsOf(figureScene())};
    // The status capture is missing here too, but the finding must name signal strength. The Clean
    // case passes without a status capture, so that one is optional.
    const MeasurementVerdict v = judgeCaptures(c, defaultLimits());
    EXPECT_EQ(v.overall, Overall::NotJudged);
    ASSERT_FALSE(v.reasons.empty());
    EXPECT_EQ(v.reasons.front().kind, FindingKind::MissingCapture);
    EXPECT_EQ(v.reasons.front().capture, link::DataSet::SignalStrength);
    EXPECT_EQ(judgeCaptures({}, defaultLimits()).overall, Overall::NotJudged);
}

// Dropouts in a status capture count like those of the streams.
TEST(WholeMeasurement, StatusDropoutsCount) {
    Scene status = sweepScene();
    // At 20 records a second the records are 50 ms apart, so the dip of 0.3 s covers about six of
    // them. They must be joined into one dropout, and its length is known to one interval, hence
    // the tolerance of 0.051 below.
    status.recordsPerSecond = 20.0;
    status.gainAt = test::dipAt(3.0, 3.3, 0.0);
    const auto records = test::statusCapture(status);
    const auto encoder = test::encoderCapture(figureScene());
    const auto strength = test::strengthCapture(sweepScene());
    Captures c;
    c.encoder = Capture<link::EncoderSample>{encoder, factsOf(figureScene())};
    c.strength = Capture<link::StrengthSample>{strength, factsOf(sweepScene())};
    c.status = Capture<link::StatusSample>{records, factsOf(status)};
    const MeasurementVerdict v = judgeCaptures(c, defaultLimits());
    EXPECT_EQ(v.overall, Overall::Fail);
    ASSERT_FALSE(v.reasons.empty());
    EXPECT_EQ(v.reasons.front().capture, link::DataSet::SetupStatus);
    EXPECT_EQ(v.reasons.front().kind, FindingKind::RedDropouts);
    // A status capture adds a third entry, behind the encoder-signal and signal-strength ones.
    ASSERT_EQ(v.coverage.size(), 3u);
    EXPECT_EQ(v.coverage[2].red.count, 1);
    EXPECT_NEAR(v.coverage[2].red.longestSeconds, 0.3, 0.051);
}

// The profile's limits are the ones applied: a plant that allows two dips passes them.
TEST(WholeMeasurement, TheProfileSetsTheNewLimits) {
    Scene figure = figureScene();
    figure.gainAt = test::dipAt(5.0, 5.008, 0.3);
    const MeasurementVerdict strict = judgeScenes(figure, sweepScene());
    EXPECT_EQ(strict.overall, Overall::Fail);
    // The red warn interval is written along with the pass interval because a band whose warn does
    // not hold its pass is refused and keeps its default. The yellow pass interval is raised too,
    // since the dip must not leave a warning behind. Errors are not looked at here: a mistyped key
    // would leave the default in force and the last check would fail.
    const Limits lenient = limitsFromText("dropouts_red.pass = 0 2\ndropouts_red.warn = 0 2\n"
                                          "dropouts_yellow.pass = 0 2\n")
                               .limits;
    const auto encoder = test::encoderCapture(figure);
    const auto strength = test::strengthCapture(sweepScene());
    Captures c;
    c.encoder = Capture<link::EncoderSample>{encoder, factsOf(figure)};
    c.strength = Capture<link::StrengthSample>{strength, factsOf(sweepScene())};
    const MeasurementVerdict v = judgeCaptures(c, lenient);
    EXPECT_EQ(v.overall, Overall::Pass) << reasonsText(v);
}

// The one rule: a fault seen fails whatever else; then what was not covered; then warnings.
TEST(OverallRule, FailBeforeNotJudgedBeforeWarnBeforePass) {
    const auto of = [](std::initializer_list<Overall> grades) {
        std::vector<Finding> findings;
        for (const Overall g : grades) {
            // The grade is the one field that varies; kind is the same throughout and the other
            // fields are empty, so the results depend on the grades alone.
            findings.push_back({FindingKind::Quantity, g, {}, {}, 0.0, {}, {}, {}});
        }
        return overallOf(findings);
    };
    EXPECT_EQ(of({}), Overall::Pass);
    EXPECT_EQ(of({Overall::Pass, Overall::Warn}), Overall::Warn);
    EXPECT_EQ(of({Overall::Warn, Overall::NotJudged}), Overall::NotJudged);
    // The fail stands in the middle of the list, so neither taking the first grade nor taking the
    // last would give the right answer.
    EXPECT_EQ(of({Overall::NotJudged, Overall::Fail, Overall::Warn}), Overall::Fail);
    EXPECT_EQ(overallText(Overall::Pass), "PASS");
    EXPECT_EQ(overallText(Overall::Warn), "WARN");
    EXPECT_EQ(overallText(Overall::NotJudged), "NOT JUDGED");
    EXPECT_EQ(overallText(Overall::Fail), "FAIL");
}

// The machine names of the findings are distinct: a result file lists each by its own.
TEST(OverallRule, EveryFindingHasItsOwnKey) {
    // The list is written by hand: a new kind is covered once it is added here.
    const FindingKind kinds[] = {FindingKind::Quantity,       FindingKind::Polarity,
                                 FindingKind::LineErrors,     FindingKind::RedDropouts,
                                 FindingKind::YellowDropouts, FindingKind::Starved,
                                 FindingKind::FigureCoverage, FindingKind::TravelCoverage,
                                 FindingKind::MissingCapture, FindingKind::EndedEarly};
    std::vector<std::string_view> keys;
    for (const FindingKind k : kinds) {
        keys.push_back(findingKey(k));
    }
    // adjacent_find compares neighbours, so equal keys have to be brought together first.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
    EXPECT_EQ(findingKey(FindingKind::LineErrors), "line_errors");
}

// judgeMeasurement reads the measurement store: its records, refusals, rate, duration and units.
TEST(WholeMeasurement, JudgesTheStoredMeasurements) {
    // A fixed start in UTC keeps the test independent of the clock and the time zone.
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    link::MeasurementOrigin origin;
    origin.interpolation = 4096;
    origin.unitsPerCount = kUnitsPerCount;
    origin.units = QStringLiteral("um");
    link::Measurement encoder(link::DataSet::EncoderSignal, origin, start, 350.0);
    link::Measurement strength(link::DataSet::SignalStrength, origin, start, 250.0);
    Scene sweep = sweepScene();
    sweep.gainAt = test::dipAt(4.0, 4.1, 0.0);
    for (const auto& r : test::encoderCapture(figureScene())) {
        encoder.encoder().append(r);
    }
    for (const auto& r : test::strengthCapture(sweep)) {
        strength.strength().append(r);
    }
    strength.refusedRecords = 3;
    // The end time sets the duration: 10 s at 350 records a second gives the 3500 expected below,
    // with nothing taken off because the records begin at the start.
    encoder.end(link::MeasurementEnd::Stopped, start.addSecs(10));
    strength.end(link::MeasurementEnd::Stopped, start.addSecs(10));
    // A null slot is a measurement that was not taken; the two here add no entry to the coverage,
    // which must hold two.
    const MeasurementVerdict v = judgeMeasurement({&encoder, &strength, nullptr, nullptr}, defaultLimits());
    EXPECT_EQ(v.overall, Overall::Fail) << reasonsText(v);
    const auto red = std::find_if(v.reasons.begin(), v.reasons.end(),
                                  [](const Finding& f) { return f.kind == FindingKind::RedDropouts; });
    ASSERT_NE(red, v.reasons.end());
    ASSERT_TRUE(red->where && red->where->position);
    // The dip at 4.0 s lies at 8 periods, 160 um along the scale. The 2 um allowed are a tenth of
    // a period, or 0.05 s of the sweep.
    EXPECT_NEAR(*red->where->position, 8.0 * 20.0, 2.0); // 8 periods of 20 um
    const auto line = std::find_if(v.reasons.begin(), v.reasons.end(),
                                   [](const Finding& f) { return f.kind == FindingKind::LineErrors; });
    ASSERT_NE(line, v.reasons.end());
    EXPECT_EQ(line->text, "the line corrupted 3 of 2503 signal-strength records \u2014 check the cable");
    ASSERT_EQ(v.coverage.size(), 2u);
    EXPECT_DOUBLE_EQ(v.coverage[0].expected, 3500.0);
    EXPECT_EQ(v.coverage[0].received, 3500u);

    // The table rows: each quantity at its worst stretch with its band and grade.
    const Verdict rows = quantityVerdict(v);
    ASSERT_EQ(rows.judgements.size(), v.quantities.size());
    const auto weakest = std::find_if(rows.judgements.begin(), rows.judgements.end(),
                                      [](const Judgement& j) { return j.quantity == Quantity::SignalMin; });
    ASSERT_NE(weakest, rows.judgements.end());
    // Unlike the figure's fits, which leave out the records of a dip, the weakest signal of the
    // sweep does show it and fails.
    EXPECT_EQ(weakest->grade, Grade::Fail);
    EXPECT_EQ(rows.overall, Grade::Fail);

    // A measurement in the wrong slot is no measurement of that kind.
    const MeasurementVerdict swapped =
        judgeMeasurement({&strength, &encoder, nullptr, nullptr}, defaultLimits());
    // The slot is checked against the data set the measurement was made for, so both are turned
    // away and neither leaves a coverage entry.
    EXPECT_EQ(swapped.overall, Overall::NotJudged);
    EXPECT_TRUE(swapped.coverage.empty());
}

} // namespace
} // namespace orvex::alignment
