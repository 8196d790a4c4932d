#include "dialogs/report/report_texts.h"

#include "core/number_format.h"
#include "dialogs/report/measurement_records.h"
#include "eval/status/interpolation_frequency.h"
#include "link/measurement/measurement.h"
#include "link/threads/record_plausibility.h"

#include <QRegularExpression>
#include <array>
#include <cmath>

namespace orvex::dialogs::report {

namespace {

const QString kFromFile = QStringLiteral("from file");

QString hex4(int value) {
    return QStringLiteral("%1").arg(static_cast<unsigned>(value), 4, 16, QChar(u'0')).toUpper();
}

QString typeName(int electronicsType) {
    return electronicsType == 0 ? QStringLiteral("ZE70c") : QStringLiteral("ZE70x");
}

QString number(double value, int decimals) {
    // Never "-0.00": a value too small to show has no sign either.
    return QString::fromStdString(core::numfmt::fixed(value, 15, decimals));
}

struct QuantityText {
    const char* name;
    const char* unit;
    int decimals;
};

QuantityText quantityText(alignment::Quantity quantity) {
    using Q = alignment::Quantity;
    switch (quantity) {
    case Q::AmplitudeX:
        return {"Amplitude xAD", "% FS", 1};
    case Q::AmplitudeY:
        return {"Amplitude yAD", "% FS", 1};
    case Q::AmplitudeRatio:
        return {"Amplitude ratio x/y", "", 3};
    case Q::OffsetX:
        return {"Offset xAD", "% FS", 2};
    case Q::OffsetY:
        return {"Offset yAD", "% FS", 2};
    case Q::PhaseError:
        return {"Phase error", "deg", 2};
    case Q::RadiusMin:
        return {"Radius minimum", "% FS", 1};
    case Q::RadiusMax:
        return {"Radius maximum", "% FS", 1};
    case Q::SignalMin:
        return {"Signal along travel, minimum", "% FS", 1};
    case Q::SignalMax:
        break;
    }
    return {"Signal along travel, maximum", "% FS", 1};
}

QString gradeText(alignment::Grade grade) {
    switch (grade) {
    case alignment::Grade::Pass:
        return QStringLiteral("PASS");
    case alignment::Grade::Warn:
        return QStringLiteral("WARN");
    case alignment::Grade::Fail:
        break;
    }
    return QStringLiteral("FAIL");
}

QString withUnit(const QString& value, const char* unit) {
    return *unit == '\0' ? value : value + QLatin1Char(' ') + QString::fromLatin1(unit);
}

} // namespace

QString isoLocalTime(const QDateTime& when) {
    const QDateTime local = when.toLocalTime();
    const int offset = local.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QChar(u'0'))
               .arg(minutes % 60, 2, 10, QChar(u'0'));
}

QString defaultReportName(const QString& axis, const QDateTime& when) {
    QString name = axis.trimmed();
    name.replace(QRegularExpression(QStringLiteral(R"([\\/:*?"<>|\x00-\x1f])")), QStringLiteral("_"));
    if (name.isEmpty()) {
        name = QStringLiteral("report");
    }
    return name + QLatin1Char('-') + when.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmm")) +
           QStringLiteral(".pdf");
}

std::vector<Field> headerFields(const ReportContent& content) {
    return {
        {QStringLiteral("Date and time"), isoLocalTime(content.created)},
        {QStringLiteral("Operator"), content.details.operatorName},
        {QStringLiteral("Machine / axis"), content.details.axis},
        {QStringLiteral("Encoder serial number"), content.details.encoderSerial},
        {QStringLiteral("Electronics serial number"), content.details.electronicsSerial},
        {QStringLiteral("Note"), content.details.note},
        {QStringLiteral("Program version"), content.programVersion},
        {QStringLiteral("Library version"), content.libraryVersion},
    };
}

std::vector<Field> electronicsFields(const ReportContent& content) {
    if (!content.electronics) {
        return {
            {QStringLiteral("Electronics type"), kFromFile},
            {QStringLiteral("Controller version"), kFromFile},
            {QStringLiteral("Interpolator version"), kFromFile},
            {QStringLiteral("Power-on time"), kFromFile},
            {QStringLiteral("Power-on cycles"), kFromFile},
            {QStringLiteral("Port"), kFromFile},
        };
    }
    const ElectronicsFacts& e = *content.electronics;
    return {
        {QStringLiteral("Electronics type"), typeName(e.electronicsType)},
        {QStringLiteral("Controller version"), hex4(e.controllerVersion)},
        {QStringLiteral("Interpolator version"), hex4(e.versionRegister)},
        {QStringLiteral("Power-on time"), QString::number(e.powerOnHours) + QStringLiteral(" hours")},
        {QStringLiteral("Power-on cycles"), QString::number(e.powerOnCycles)},
        {QStringLiteral("Port"), QStringLiteral("COM%1, %2 baud").arg(e.portNumber).arg(e.baudRate)},
    };
}

std::optional<double> highestScaleSpeed(const SettingsFacts& settings) {
    if (!settings.frequencyRegister) {
        return std::nullopt;
    }
    // The same limit the stream checks use: counts of 4096 a signal period per second, then N / 4096
    // to output counts and the units per output count.
    const link::plausible::StreamLimits limits = link::plausible::streamLimits(
        9600, settings.electronicsType, *settings.frequencyRegister, settings.interpolationCode);
    return limits.countsPerSecond * static_cast<double>(settings.interpolationScale) *
           static_cast<double>(settings.unitsPerCount);
}

QString gratingText(const SettingsFacts& s) {
    QString text = s.grating.trimmed(); // the list texts start with a space
    const bool unitsKnown =
        s.interpolationScale > 0.0f && std::isfinite(s.unitsPerCount) && s.unitsPerCount > 0.0f;
    if (!unitsKnown) {
        return text;
    }
    // One signal period is N output counts: named in the units every figure of the report is in.
    const double period = static_cast<double>(s.interpolationCode + 1) * static_cast<double>(s.unitsPerCount);
    const QString inUnits =
        QStringLiteral("signal period %1 %2").arg(QString::number(period, 'g', 6), s.units);
    return text.isEmpty() ? inUnits : text + QStringLiteral(" (") + inUnits + QLatin1Char(')');
}

std::vector<Field> settingsFields(const ReportContent& content) {
    const SettingsFacts& s = content.settings;
    QString frequency = QStringLiteral("not known (no electronics)");
    if (s.frequencyRegister) {
        frequency = status::frequencyText(static_cast<ze70::ElectronicsType>(s.electronicsType),
                                          static_cast<uint16_t>(*s.frequencyRegister))
                        .value_or(QStringLiteral("code %1").arg(*s.frequencyRegister & 0x0F))
                        .trimmed();
    }
    QString speed = QStringLiteral("not known (no electronics)");
    if (const std::optional<double> highest = highestScaleSpeed(s)) {
        // Whole units per second once the number is large, four decimals for slow fine scales.
        speed = QString::number(*highest, 'f', *highest >= 100.0 ? 0 : 4) + QLatin1Char(' ') + s.units +
                QStringLiteral("/s");
    }
    // Without electronics the interpolation and resolution come with a data file's units; a report
    // made before one was loaded knows neither (its scale is still zero).
    const bool unitsKnown = s.interpolationScale > 0.0f && std::isfinite(s.interpolationScale);
    const QString unknownUnits = QStringLiteral("not known (no data file with units loaded)");
    QString resolution = s.resolutionText.trimmed();
    if (resolution.isEmpty() && unitsKnown) {
        // A data file's units leave the Resolution box empty; its units per count are the resolution.
        resolution =
            QString::number(static_cast<double>(s.unitsPerCount), 'g', 6) + QLatin1Char(' ') + s.units;
    }
    return {
        {QStringLiteral("Interpolation"),
         unitsKnown ? status::interpolationText(s.interpolationCode).trimmed() : unknownUnits},
        {QStringLiteral("Output frequency"), frequency},
        {QStringLiteral("Resolution"), unitsKnown ? resolution : unknownUnits},
        {QStringLiteral("Units"), s.units},
        {QStringLiteral("Grating"), gratingText(s)},
        {QStringLiteral("Highest scale speed"), speed},
    };
}

std::vector<Field> measurementFields(const ReportContent& content) {
    std::vector<Field> fields;
    const auto add = [&](link::DataSet kind, const std::shared_ptr<const link::Measurement>& m) {
        fields.push_back(
            {kindName(kind),
             m ? spanText(*m, true) +
                     QStringLiteral(", %1 records").arg(static_cast<qulonglong>(m->recordCount()))
               : QStringLiteral("no measurement")});
    };
    add(link::DataSet::EncoderSignal, content.encoderSignal);
    add(link::DataSet::SignalStrength, content.signalStrength);
    add(link::DataSet::PositionVelocity, content.positionVelocity);
    return fields;
}

QStringList mixedMeasurements(const ReportContent& content) {
    QStringList lines;
    std::optional<int> session;
    bool mixed = false;
    for (const auto& m : {content.encoderSignal, content.signalStrength, content.positionVelocity}) {
        if (!m) {
            continue;
        }
        mixed = mixed || (session && *session != m->origin().session);
        session = m->origin().session;
        lines << kindName(m->kind()) + QStringLiteral(": ") + spanText(*m, true);
    }
    return mixed ? lines : QStringList();
}

QString mixedMeasurementsQuestion(const QStringList& lines) {
    return QStringLiteral("These measurements were not taken together (another connection, other "
                          "settings or a loaded file):\n\n") +
           lines.join(QLatin1Char('\n')) + QStringLiteral("\n\nCombine them in one report?");
}

AlignmentResult analyseMeasurements(const ReportContent& content) {
    AlignmentResult result;
    if (content.encoderSignal) {
        const auto records = encoderRecordsOf(*content.encoderSignal);
        result.encoderRecords = !records.empty();
        result.signal = alignment::analyseSignal(records);
    }
    if (content.signalStrength) {
        result.sweep = alignment::analyseSweep(strengthRecordsOf(*content.signalStrength));
    }
    result.verdict = alignment::judge(content.limits, &result.signal, &result.sweep);
    return result;
}

QString unmeasuredSignalText(const AlignmentResult& alignment) {
    if (!alignment.encoderRecords) {
        return {};
    }
    switch (alignment.signal.state) {
    case alignment::SignalState::Measured:
        return {};
    case alignment::SignalState::Still:
        return QStringLiteral("The encoder signal could not be measured: ") +
               QString::fromLatin1(alignment::kStillAdvice.data(),
                                   static_cast<qsizetype>(alignment::kStillAdvice.size())) +
               QLatin1Char('.');
    case alignment::SignalState::NoEllipse:
        break;
    }
    return QStringLiteral("The encoder signal could not be measured: its points do not form an ellipse.");
}

std::vector<AlignmentRow> alignmentRows(const alignment::Verdict& verdict) {
    std::vector<AlignmentRow> rows;
    for (const alignment::Judgement& j : verdict.judgements) {
        const QuantityText text = quantityText(j.quantity);
        const auto interval = [&](double low, double high) {
            return withUnit(number(low, text.decimals) + QStringLiteral(" .. ") + number(high, text.decimals),
                            text.unit);
        };
        rows.push_back({QString::fromLatin1(text.name), withUnit(number(j.value, text.decimals), text.unit),
                        interval(j.band.passLow, j.band.passHigh), interval(j.band.warnLow, j.band.warnHigh),
                        gradeText(j.grade)});
    }
    return rows;
}

QString overallText(const AlignmentResult& result) {
    const bool measured = result.signal.state == alignment::SignalState::Measured;
    const bool failed = !result.verdict.overall || *result.verdict.overall == alignment::Grade::Fail;
    return measured && !failed ? QStringLiteral("PASS") : QStringLiteral("FAIL");
}

std::vector<AlarmSummary> condenseAlarms(const QStringList& linesNewestFirst) {
    std::array<AlarmSummary, 4> kinds{AlarmSummary{QStringLiteral("Red Alarm"), 0, {}, {}},
                                      AlarmSummary{QStringLiteral("Yellow Alarm"), 0, {}, {}},
                                      AlarmSummary{QStringLiteral("Over Signal"), 0, {}, {}},
                                      AlarmSummary{QStringLiteral("Green Level"), 0, {}, {}}};
    for (const QString& line : linesNewestFirst) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 3) {
            continue;
        }
        const QString label = fields[1].trimmed();
        const QString time = fields.last().trimmed();
        for (AlarmSummary& kind : kinds) {
            if (kind.kind == label) {
                if (kind.count == 0) {
                    kind.last = time; // the list runs newest first
                }
                kind.first = time;
                ++kind.count;
            }
        }
    }
    return {kinds.begin(), kinds.end()};
}

} // namespace orvex::dialogs::report
