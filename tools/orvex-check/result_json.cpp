/*
 * Builds the JSON section by section: resultJson decides which sections apply and a helper in the
 * unnamed namespace fills each one. The port and the capture figures always go in, while the
 * electronics block needs electronics that were read. The alignment, grades and findings helpers
 * dereference the verdict untested, so they may be called only from the branch that has checked
 * it. QJsonObject keeps its keys sorted, so the order of the inserts doesn't set the order in the
 * output.
 */
#include "result_json.h"

#include "check_verdict.h"
#include "eval/alignment/measurement_verdict.h"
#include "ze70_registers.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <cmath>

namespace orvex::check {

namespace {

using alignment::Overall;

// Pads with zeros to four digits, so 0x1a2 gives "01A2".
QString hex4(uint16_t value) {
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

// Fail leaves the switch for the last return, so a value outside the four names also reads as
// "fail" and can't pass for a good result. There is no default, which lets a compiler report an
// enumerator added later.
QString overallName(Overall overall) {
    switch (overall) {
    case Overall::Pass:
        return QStringLiteral("pass");
    case Overall::Warn:
        return QStringLiteral("warn");
    case Overall::NotJudged:
        return QStringLiteral("not_judged");
    case Overall::Fail:
        break;
    }
    return QStringLiteral("fail");
}

// Returns the first match, as a pointer into v that holds only while v.quantities is unchanged. An
// entry without a quantity compares unequal to q and is passed over.
const alignment::Finding* quantityFinding(const alignment::MeasurementVerdict& v, alignment::Quantity q) {
    for (const auto& f : v.quantities) {
        if (f.quantity == q) {
            return &f;
        }
    }
    return nullptr;
}

QJsonArray names(const std::vector<std::string>& list) {
    QJsonArray array;
    for (const auto& name : list) {
        array.append(QString::fromStdString(name));
    }
    return array;
}

// The type name reaches Qt as a bare pointer, so it has to end in a null character.
QJsonObject electronicsObject(const Electronics& e) {
    return {
        {"type", QString::fromLatin1(ze70::typeName(e.type).data())},
        {"version", hex4(e.versionRegister)},
        {"msp_version", hex4(e.controllerVersion)},
        {"power_on_hours", e.powerOnHours},
        {"power_on_cycles", e.powerOnCycles},
    };
}

QJsonObject captureObject(const Capture& c) {
    return {
        {"seconds", c.seconds},
        {"encoder_records", static_cast<qint64>(c.encoder.size())},
        {"encoder_dropped", c.encoderDropped},
        {"strength_records", static_cast<qint64>(c.strength.size())},
        {"strength_dropped", c.strengthDropped},
        // What each capture really covered, and what the line should have delivered meanwhile.
        {"encoder_covered_seconds", c.encoderCoveredSeconds},
        {"strength_covered_seconds", c.strengthCoveredSeconds},
        {"encoder_expected_records", std::round(c.encoderExpectedRecords)},
        {"strength_expected_records", std::round(c.strengthExpectedRecords)},
    };
}

// The figure's state as before: measured, still (too few periods covered) or no ellipse.
QString figureState(const alignment::MeasurementVerdict& v) {
    // A finding for AmplitudeX stands for a measured figure. It is tested first, so a coverage
    // reason beside it doesn't turn the state into "still".
    if (quantityFinding(v, alignment::Quantity::AmplitudeX) != nullptr) {
        return QStringLiteral("measured");
    }
    for (const auto& f : v.reasons) {
        // A coverage value of 0.6 gives "still"; 1.0 or more is passed over and can end as
        // "no_ellipse".
        if (f.kind == alignment::FindingKind::FigureCoverage && f.value < 1.0) {
            return QStringLiteral("still");
        }
    }
    return QStringLiteral("no_ellipse");
}

QJsonObject alignmentObject(const CheckResult& r) {
    const alignment::MeasurementVerdict& v = *r.verdict;
    // Each quantity at its worst stretch, or null when it was not measured.
    const auto value = [&v](alignment::Quantity q) {
        const alignment::Finding* f = quantityFinding(v, q);
        // The key stays in the object with null, so a reader can tell an unmeasured quantity from
        // a measured zero.
        return f != nullptr ? QJsonValue(f->value) : QJsonValue(QJsonValue::Null);
    };
    // Stays 0 when no coverage entry is for the encoder signal; with several, the last one counts.
    double periods = 0.0;
    for (const auto& c : v.coverage) {
        if (c.kind == link::DataSet::EncoderSignal) {
            periods = c.periods;
        }
    }
    QJsonValue mean(QJsonValue::Null);
    // Without records the mean stays null, which also avoids dividing by zero.
    if (!r.capture.strength.empty()) {
        double sum = 0.0;
        for (const auto& s : r.capture.strength) {
            // Takes each record's length before averaging: readings (3, 4) and (-3, -4) give a
            // mean of 5, where averaging x and y first would give 0.
            sum += std::hypot(alignment::adReading(s.xAD), alignment::adReading(s.yAD));
        }
        mean = alignment::percentOfFullScale(sum / static_cast<double>(r.capture.strength.size()));
    }
    const alignment::Finding* weakest = quantityFinding(v, alignment::Quantity::SignalMin);
    using Q = alignment::Quantity;
    // Whole periods are rounded down, so 2.9 periods count as 2. The place of the weakest signal
    // is null unless the finding, its location and the position in counts are all there.
    return {
        {"state", figureState(v)},
        {"periods", periods},
        {"whole_periods", static_cast<int>(std::floor(periods))},
        {"amplitude_x_pct", value(Q::AmplitudeX)},
        {"amplitude_y_pct", value(Q::AmplitudeY)},
        {"amplitude_ratio", value(Q::AmplitudeRatio)},
        {"offset_x_pct", value(Q::OffsetX)},
        {"offset_y_pct", value(Q::OffsetY)},
        {"phase_error_deg", value(Q::PhaseError)},
        {"radius_min_pct", value(Q::RadiusMin)},
        {"radius_max_pct", value(Q::RadiusMax)},
        {"signal_min_pct", value(Q::SignalMin)},
        {"signal_max_pct", value(Q::SignalMax)},
        {"signal_mean_pct", mean},
        {"signal_min_at_counts", weakest != nullptr && weakest->where && weakest->where->positionCounts
                                     ? QJsonValue(*weakest->where->positionCounts)
                                     : QJsonValue(QJsonValue::Null)},
    };
}

// Each judged quantity at its worst stretch: its grade, the limits it was judged against and where.
QJsonObject gradesObject(const alignment::MeasurementVerdict& verdict) {
    QJsonObject grades;
    for (const auto& f : verdict.quantities) {
        // The quantity's name is the key below, so an entry without one can't be stored.
        if (!f.quantity) {
            continue;
        }
        const alignment::Band band = f.band.value_or(alignment::Band{});
        QJsonObject grade{{"grade", overallName(f.grade)},
                          {"value", f.value},
                          {"pass", QJsonArray{band.passLow, band.passHigh}},
                          {"warn", QJsonArray{band.warnLow, band.warnHigh}}};
        // Without a location the key is left out, unlike the nulls in the alignment object.
        if (f.where) {
            grade.insert("at_seconds", f.where->seconds);
        }
        grades.insert(QString::fromStdString(quantityName(*f.quantity)), grade);
    }
    return grades;
}

// What kept the verdict from passing, worst first, in the rule's own sentences.
QJsonArray findingsArray(const CheckResult& r) {
    QJsonArray findings;
    for (const auto& f : r.verdict->reasons) {
        const std::string name = f.quantity ? quantityName(*f.quantity) : findingName(f.kind);
        findings.append(QJsonObject{{"name", QString::fromStdString(name)},
                                    {"grade", overallName(f.grade)},
                                    {"text", QString::fromStdString(f.text)}});
    }
    // Partial captures follow the rule's reasons, so the order by severity covers only the entries
    // before them.
    for (const auto& capture : r.partialCaptures) {
        findings.append(QJsonObject{{"name", kPartialCaptureName},
                                    {"grade", QStringLiteral("not_judged")},
                                    {"text", QString::fromStdString(partialCaptureText(r, capture))}});
    }
    return findings;
}

} // namespace

QByteArray resultJson(const CheckResult& result) {
    QJsonObject root{{"port", result.port}};
    // Baud, interpolation and frequency code depend on the electronics too: without them the keys
    // are absent and no default value is mistaken for a reading.
    if (result.electronics) {
        root.insert("baud", result.electronics->baud);
        root.insert("electronics", electronicsObject(*result.electronics));
        root.insert("interpolation", result.interpolation);
        root.insert("frequency_code", result.frequencyCode);
    }
    root.insert("capture", captureObject(result.capture));
    // Both tests are needed, as the helpers below dereference the verdict; a result that fails
    // either one gets the error object.
    if (result.finished() && result.verdict) {
        root.insert("alignment", alignmentObject(result));
        root.insert("grades", gradesObject(*result.verdict));
        // "verdict" has two values and follows the outcome, while "overall" has four and follows
        // the rule. A partial capture overrides only the latter: an overall pass with one partial
        // capture is written as "not_judged".
        root.insert("verdict", result.outcome == Outcome::Pass ? "pass" : "fail");
        root.insert("overall", result.partialCaptures.empty() ? overallName(result.verdict->overall)
                                                              : QStringLiteral("not_judged"));
        root.insert("findings", findingsArray(result));
        root.insert("failed", names(namesGraded(result, alignment::Grade::Fail)));
        root.insert("warned", names(namesGraded(result, alignment::Grade::Warn)));
    } else {
        root.insert("error", QJsonObject{{"code", static_cast<int>(result.outcome)},
                                         {"reason", QString::fromStdString(result.reason)}});
    }
    // writeReport fills this list before it writes any file, which is how the JSON file can name
    // itself and the others.
    if (!result.reportFiles.empty()) {
        root.insert("report_files", names(result.reportFiles));
    }
    // Compact output has no line breaks and JSON escapes those inside strings, so the newline
    // added here is the only one.
    return QJsonDocument(root).toJson(QJsonDocument::Compact) + "\n";
}

} // namespace orvex::check
