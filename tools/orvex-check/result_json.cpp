#include "result_json.h"

#include "ze70_registers.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace orvex::check {

namespace {

using alignment::Grade;
using alignment::SignalState;

QString hex4(uint16_t value) {
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

QString gradeText(Grade grade) {
    switch (grade) {
    case Grade::Pass:
        return QStringLiteral("pass");
    case Grade::Warn:
        return QStringLiteral("warn");
    case Grade::Fail:
        break;
    }
    return QStringLiteral("fail");
}

QString stateText(SignalState state) {
    switch (state) {
    case SignalState::Measured:
        return QStringLiteral("measured");
    case SignalState::Still:
        return QStringLiteral("still");
    case SignalState::NoEllipse:
        break;
    }
    return QStringLiteral("no_ellipse");
}

QJsonArray names(const std::vector<std::string>& list) {
    QJsonArray array;
    for (const auto& name : list) {
        array.append(QString::fromStdString(name));
    }
    return array;
}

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
    };
}

// A value, or null when it was not measured.
QJsonValue measured(bool valid, double value) {
    return valid ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

QJsonObject alignmentObject(const CheckResult& r) {
    const auto& s = r.signal;
    const bool m = s.state == SignalState::Measured;
    const bool swept = r.sweep.valid;
    return {
        {"state", stateText(s.state)},
        {"periods", s.periods},
        {"whole_periods", s.wholePeriods},
        {"amplitude_x_pct", measured(m, s.amplitudeX)},
        {"amplitude_y_pct", measured(m, s.amplitudeY)},
        {"amplitude_ratio", measured(m, s.amplitudeRatio)},
        {"offset_x_pct", measured(m, s.offsetX)},
        {"offset_y_pct", measured(m, s.offsetY)},
        {"phase_error_deg", measured(m, s.phaseError)},
        {"radius_min_pct", measured(m, s.radiusMin)},
        {"radius_max_pct", measured(m, s.radiusMax)},
        {"signal_min_pct", measured(swept, r.sweep.minimum)},
        {"signal_max_pct", measured(swept, r.sweep.maximum)},
        {"signal_mean_pct", measured(swept, r.sweep.mean)},
        {"signal_min_at_counts", swept ? QJsonValue(r.sweep.minimumAt) : QJsonValue(QJsonValue::Null)},
    };
}

// Each judged quantity: its grade and the limits it was judged against.
QJsonObject gradesObject(const alignment::Verdict& verdict) {
    QJsonObject grades;
    for (const auto& j : verdict.judgements) {
        grades.insert(QString::fromStdString(quantityName(j.quantity)),
                      QJsonObject{{"grade", gradeText(j.grade)},
                                  {"value", j.value},
                                  {"pass", QJsonArray{j.band.passLow, j.band.passHigh}},
                                  {"warn", QJsonArray{j.band.warnLow, j.band.warnHigh}}});
    }
    return grades;
}

} // namespace

QByteArray resultJson(const CheckResult& result) {
    QJsonObject root{{"port", result.port}};
    if (result.electronics) {
        root.insert("baud", result.electronics->baud);
        root.insert("electronics", electronicsObject(*result.electronics));
        root.insert("interpolation", result.interpolation);
        root.insert("frequency_code", result.frequencyCode);
    }
    root.insert("capture", captureObject(result.capture));
    if (result.finished()) {
        root.insert("alignment", alignmentObject(result));
        root.insert("grades", gradesObject(result.verdict));
        root.insert("verdict", result.outcome == Outcome::Pass ? "pass" : "fail");
        root.insert("failed", names(namesGraded(result, Grade::Fail)));
        root.insert("warned", names(namesGraded(result, Grade::Warn)));
    } else {
        root.insert("error", QJsonObject{{"code", static_cast<int>(result.outcome)},
                                         {"reason", QString::fromStdString(result.reason)}});
    }
    if (!result.reportFiles.empty()) {
        root.insert("report_files", names(result.reportFiles));
    }
    return QJsonDocument(root).toJson(QJsonDocument::Compact) + "\n";
}

} // namespace orvex::check
