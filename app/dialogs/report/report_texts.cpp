/*
 * Turns the report's content and its verdict into the strings that get printed: label and value
 * pairs, table rows and sentences. judgeReport comes first for the alignment part, since
 * alignmentRows, overallText and reasonLines each take a share of the verdict it returns. The
 * scale speed is computed in highestScaleSpeed, formatted in highestScaleSpeedText, and from there
 * reaches both the settings section and the notes per frequency code. Absent electronics, units or
 * measurements become placeholder texts or empty strings, not errors. The functions keep no state
 * between calls.
 */
#include "dialogs/report/report_texts.h"

#include "core/number_format.h"
#include "dialogs/report/measurement_records.h"
#include "eval/alignment/measurement_verdict.h"
#include "eval/alignment/scale_speed.h"
#include "eval/status/interpolation_frequency.h"
#include "link/measurement/measurement.h"

#include <QRegularExpression>
#include <array>
#include <cmath>

namespace orvex::dialogs::report {

namespace {

// Stands in for every electronics value when the content has no electronics.
const QString kFromFile = QStringLiteral("from file");

// Four digits is a minimum width, padded with zeros: 0x1A becomes "001A". The cast makes a
// negative value print as its unsigned bit pattern instead of with a minus sign.
QString hex4(int value) {
    return QStringLiteral("%1").arg(static_cast<unsigned>(value), 4, 16, QChar(u'0')).toUpper();
}

// Only the pointer is passed on, so this relies on the type name ending in a null character.
QString typeText(ze70::ElectronicsType electronicsType) {
    return QString::fromLatin1(ze70::typeName(electronicsType).data());
}

QString number(double value, int decimals) {
    // Never "-0.00": a value too small to show has no sign either.
    return QString::fromStdString(core::numfmt::fixed(value, 15, decimals));
}

// The pointers refer to string literals, so a copy stays valid for the life of the program. An
// empty unit marks a plain ratio.
struct QuantityText {
    const char* name;
    const char* unit;
    int decimals;
};

QuantityText quantityText(alignment::Quantity quantity) {
    using Q = alignment::Quantity;
    // There is no default case, so a compiler can warn when a new quantity is not listed.
    // SignalMax leaves the switch for the return below it, which also gives every path a value.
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

QString withUnit(const QString& value, const char* unit) {
    // Without a unit the value is returned alone, with no trailing space.
    return *unit == '\0' ? value : value + QLatin1Char(' ') + QString::fromLatin1(unit);
}

} // namespace

// The sign is taken from the offset and the digits from its absolute value, since dividing a
// negative offset would put a minus into both parts. An offset of -12600 s gives 210 minutes and
// so "-03:30".
QString isoLocalTime(const QDateTime& when) {
    const QDateTime local = when.toLocalTime();
    const int offset = local.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QChar(u'0'))
               .arg(minutes % 60, 2, 10, QChar(u'0'));
}

// Outer spaces go first, then each forbidden or control character becomes one "_", so axis "X/Y"
// starts the name as "X_Y-". A blank axis becomes "report". The time stops at the minute, so two
// reports on one axis within the same minute get the same suggested name.
QString defaultReportName(const QString& axis, const QDateTime& when) {
    QString name = axis.trimmed();
    name.replace(QRegularExpression(QStringLiteral(R"([\\/:*?"<>|\x00-\x1f])")), QStringLiteral("_"));
    if (name.isEmpty()) {
        name = QStringLiteral("report");
    }
    return name + QLatin1Char('-') + when.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmm")) +
           QStringLiteral(".pdf");
}

// What the user entered is passed through unchanged; an entry left blank still gets its row, with
// an empty value.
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

// Both branches return the same six labels in the same order, so the section keeps its layout with
// or without electronics.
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
        {QStringLiteral("Electronics type"), typeText(e.electronicsType)},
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
    // The frequency code is the low four bits of the register, so 0x35 selects code 5. A type and
    // code without a known state rate end in an absent result, just like a missing register.
    const std::optional<double> states = alignment::quadStatesPerSecond(
        static_cast<ze70::ElectronicsType>(settings.electronicsType), *settings.frequencyRegister & 0x0F);
    if (!states) {
        return std::nullopt;
    }
    return alignment::highestScaleSpeedOfResolution(*states, static_cast<double>(settings.unitsPerCount));
}

QString gratingText(const SettingsFacts& s) {
    QString text = s.grating.trimmed(); // the list texts start with a space
    // The period is left out unless the scale is set and the units per count are a finite positive
    // number. A NaN fails these tests too.
    const bool unitsKnown =
        s.interpolationScale > 0.0f && std::isfinite(s.unitsPerCount) && s.unitsPerCount > 0.0f;
    if (!unitsKnown) {
        return text;
    }
    // One signal period is N output counts: named in the units every figure of the report is in.
    const double period = static_cast<double>(s.interpolationCode + 1) * static_cast<double>(s.unitsPerCount);
    // The stored code is one less than the counts per period: code 199 at 0.1 units per count
    // makes 200 counts, a signal period of 20 units.
    const QString inUnits =
        QStringLiteral("signal period %1 %2").arg(QString::number(period, 'g', 6), s.units);
    return text.isEmpty() ? inUnits : text + QStringLiteral(" (") + inUnits + QLatin1Char(')');
}

// Returns an empty string rather than a placeholder, so that each caller can choose its own:
// settingsFields prints "not known", highestScaleSpeedNotes keeps an empty note.
QString highestScaleSpeedText(const SettingsFacts& settings) {
    const std::optional<double> highest = highestScaleSpeed(settings);
    if (!highest) {
        return {};
    }
    // Whole units per second once the number is large, four decimals for slow fine scales.
    return QString::number(*highest, 'f', *highest >= 100.0 ? 0 : 4) + QLatin1Char(' ') + settings.units +
           QStringLiteral("/s");
}

// Gives exactly one note per code, in the order of the codes, so that the two lists can be matched
// by index. Dropping the empty notes would shift those after them.
QStringList highestScaleSpeedNotes(const SettingsFacts& settings, const QList<int>& frequencyCodes) {
    QStringList notes;
    for (const int code : frequencyCodes) {
        // Works on a copy, so the caller's settings keep their register. The bare code can stand
        // in for the whole register because highestScaleSpeed looks only at the low four bits.
        SettingsFacts at = settings;
        at.frequencyRegister = code;
        const QString speed = highestScaleSpeedText(at);
        notes << (speed.isEmpty()
                      ? QString()
                      : QStringLiteral("Highest scale speed at this setting: %1 (interpolation %2)")
                            .arg(speed)
                            .arg(settings.interpolationCode + 1));
    }
    return notes;
}

// Frequency and speed depend on the register, interpolation and resolution on the units, so either
// pair can be unknown while the other is printed.
std::vector<Field> settingsFields(const ReportContent& content) {
    const SettingsFacts& s = content.settings;
    QString frequency = QStringLiteral("not known (no electronics)");
    // A register that frequencyText has no text for is still reported, as "code" and its low four
    // bits.
    if (s.frequencyRegister) {
        frequency = status::frequencyText(s.electronicsType, static_cast<uint16_t>(*s.frequencyRegister))
                        .value_or(QStringLiteral("code %1").arg(*s.frequencyRegister & 0x0F))
                        .trimmed();
    }
    QString speed = highestScaleSpeedText(s);
    if (speed.isEmpty()) {
        speed = QStringLiteral("not known (no electronics)");
    }
    // Without electronics the interpolation and resolution come with a data file's units; a report
    // made before one was loaded knows neither (its scale is still zero).
    const bool unitsKnown = s.interpolationScale > 0.0f && std::isfinite(s.interpolationScale);
    const QString unknownUnits = QStringLiteral("not known (no data file with units loaded)");
    // A resolution text in the settings takes precedence; the one computed from the units per
    // count only fills in for an empty one.
    QString resolution = s.resolutionText.trimmed();
    if (resolution.isEmpty() && unitsKnown) {
        // A data file's units leave the Resolution box empty; its units per count are the resolution.
        resolution =
            QString::number(static_cast<double>(s.unitsPerCount), 'g', 6) + QLatin1Char(' ') + s.units;
    }
    // Interpolation and resolution fall back together when the units are unknown. The grating
    // needs no such choice here, because gratingText makes its own check and then leaves out the
    // period.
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

// A kind without a measurement still gets its row, so there are always three, in a fixed order.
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

// The lines are collected from the start because a mix may only show at the last measurement; they
// are thrown away if none is found.
QStringList mixedMeasurements(const ReportContent& content) {
    QStringList lines;
    std::optional<int> session;
    bool mixed = false;
    for (const auto& m : {content.encoderSignal, content.signalStrength, content.positionVelocity}) {
        if (!m) {
            continue;
        }
        // Comparing each session with the one before is enough, since all are equal exactly when
        // all neighbours are. Absent measurements are skipped without resetting `session`: 3,
        // none, 4 is mixed, while a single measurement never is.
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

alignment::MeasurementVerdict judgeReport(const ReportContent& content) {
    alignment::MeasurementSet set;
    // The set borrows plain pointers from `content`, which keeps the measurements alive during the
    // judging. A measurement that was not taken goes in as null.
    set.encoder = content.encoderSignal.get();
    set.strength = content.signalStrength.get();
    set.position = content.positionVelocity.get();
    alignment::MeasurementVerdict verdict = alignment::judgeMeasurement(set, content.limits);
    // Each text on what was not covered becomes a finding of its own. Its kind is not Quantity, so
    // reasonLines prints it.
    if (!content.notCovered.isEmpty()) {
        for (const QString& text : content.notCovered) {
            alignment::Finding finding;
            finding.kind = alignment::FindingKind::EndedEarly;
            finding.grade = alignment::Overall::NotJudged;
            finding.text = text.toStdString();
            verdict.reasons.push_back(finding);
        }
        // judgeMeasurement graded without these findings, so the overall grade has to be formed
        // again once all of them are in the list. Without this step they would be printed but
        // would not count.
        verdict.overall = alignment::overallOf(verdict.reasons);
    }
    return verdict;
}

// Makes one row per finding that names a quantity, in the order of the verdict; the others have no
// place in the table.
std::vector<AlignmentRow> alignmentRows(const alignment::MeasurementVerdict& verdict, const QString& units) {
    std::vector<AlignmentRow> rows;
    for (const alignment::Finding& f : verdict.quantities) {
        if (!f.quantity) {
            continue;
        }
        // The decimals and unit chosen here serve the value and both limit ranges, so the figures
        // of a row can be compared directly.
        const QuantityText text = quantityText(*f.quantity);
        const auto interval = [&](double low, double high) {
            return withUnit(number(low, text.decimals) + QStringLiteral(" .. ") + number(high, text.decimals),
                            text.unit);
        };
        // A finding without a band shows the limits of a default Band, so the row keeps all its
        // columns.
        const alignment::Band band = f.band.value_or(alignment::Band{});
        QString where;
        if (f.where) {
            where = QStringLiteral("%1 s").arg(f.where->seconds, 0, 'f', 1);
            // The position in units is preferred, and raw counts are used only when it is absent.
            // `units` may be empty, and trimming then removes the space left after the number,
            // while the leading comma protects the separator: 12.4 s at 3.2 mm reads "12.4 s, 3.2
            // mm".
            if (f.where->position) {
                where += QStringLiteral(", %1 %2").arg(*f.where->position, 0, 'g', 6).arg(units).trimmed();
            } else if (f.where->positionCounts) {
                where += QStringLiteral(", %1 counts").arg(*f.where->positionCounts);
            }
        }
        rows.push_back({QString::fromLatin1(text.name), withUnit(number(f.value, text.decimals), text.unit),
                        interval(band.passLow, band.passHigh), interval(band.warnLow, band.warnHigh),
                        QString::fromLatin1(alignment::overallText(f.grade).data(),
                                            static_cast<qsizetype>(alignment::overallText(f.grade).size())),
                        where});
    }
    return rows;
}

// The text is a string view, so its length is passed along and no terminating null is needed.
QString overallText(const alignment::MeasurementVerdict& verdict) {
    const std::string_view text = alignment::overallText(verdict.overall);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Quantity findings are left out because the alignment table, filled from verdict.quantities,
// covers the quantities. The rest keep their order.
QStringList reasonLines(const alignment::MeasurementVerdict& verdict) {
    QStringList lines;
    for (const alignment::Finding& f : verdict.reasons) {
        if (f.kind != alignment::FindingKind::Quantity) {
            lines << QString::fromStdString(f.text);
        }
    }
    return lines;
}

// All four kinds are returned in this order even if never logged, with count 0 and empty times. A
// label must match one of them exactly after trimming, case included; other lines are ignored.
std::vector<AlarmSummary> condenseAlarms(const QStringList& linesNewestFirst) {
    std::array<AlarmSummary, 4> kinds{AlarmSummary{QStringLiteral("Red Alarm"), 0, {}, {}},
                                      AlarmSummary{QStringLiteral("Yellow Alarm"), 0, {}, {}},
                                      AlarmSummary{QStringLiteral("Over Signal"), 0, {}, {}},
                                      AlarmSummary{QStringLiteral("Green Level"), 0, {}, {}}};
    for (const QString& line : linesNewestFirst) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // The label is the second tab-separated field and the time the last. With two fields both
        // would be the same one, and with one field the label would not exist.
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
                // Overwritten at each match, so the oldest time remains at the end. Lines at
                // 12:05, 11:40 and 09:10 give last 12:05, first 09:10 and count 3.
                kind.first = time;
                ++kind.count;
            }
        }
    }
    return {kinds.begin(), kinds.end()};
}

} // namespace orvex::dialogs::report
