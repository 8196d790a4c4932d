/*
 * Turns quantities, grades and measurements into the captions, numbers and colours the user sees,
 * without keeping any state. A value and its limits both pass through number() and unit(), so they
 * share their decimals and sign rule and can be compared at a glance. The switches over quantities
 * and grades that have no default end in an empty result for a value outside the enum.
 */
#include "dialogs/alignment_texts.h"

#include "core/number_format.h"
#include "dialogs/report/measurement_records.h"
#include "link/measurement/measurement.h"

#include <QDateTime>

namespace orvex::dialogs {

using alignment::Grade;
using alignment::Quantity;

// These are identifiers, kept apart from the captions so that rewording a caption does not rename
// a widget.
QString rowKey(Quantity quantity) {
    switch (quantity) {
    case Quantity::AmplitudeX:
        return QStringLiteral("AmplitudeX");
    case Quantity::AmplitudeY:
        return QStringLiteral("AmplitudeY");
    case Quantity::AmplitudeRatio:
        return QStringLiteral("AmplitudeRatio");
    case Quantity::OffsetX:
        return QStringLiteral("OffsetX");
    case Quantity::OffsetY:
        return QStringLiteral("OffsetY");
    case Quantity::PhaseError:
        return QStringLiteral("PhaseError");
    case Quantity::RadiusMin:
        return QStringLiteral("RadiusMin");
    case Quantity::RadiusMax:
        return QStringLiteral("RadiusMax");
    case Quantity::SignalMin:
        return QStringLiteral("SignalMin");
    case Quantity::SignalMax:
        return QStringLiteral("SignalMax");
    }
    return {};
}

QString quantityCaption(Quantity quantity) {
    switch (quantity) {
    case Quantity::AmplitudeX:
        return QStringLiteral("Amplitude xAD");
    case Quantity::AmplitudeY:
        return QStringLiteral("Amplitude yAD");
    case Quantity::AmplitudeRatio:
        return QStringLiteral("Amplitude ratio x/y");
    case Quantity::OffsetX:
        return QStringLiteral("Offset xAD");
    case Quantity::OffsetY:
        return QStringLiteral("Offset yAD");
    case Quantity::PhaseError:
        return QStringLiteral("Phase error");
    case Quantity::RadiusMin:
        return QStringLiteral("Radius minimum");
    case Quantity::RadiusMax:
        return QStringLiteral("Radius maximum");
    case Quantity::SignalMin:
        return QStringLiteral("Travel: weakest signal");
    case Quantity::SignalMax:
        return QStringLiteral("Travel: strongest signal");
    }
    return {};
}

namespace {

// Never "-0.00": a value too small to show has no direction either.
QString fixed(double value, int decimals) {
    return QString::fromStdString(core::numfmt::fixed(value, 15, decimals));
}

// The ratio gets three decimals, offsets and the phase error get two with a sign, and the rest get
// one: 1.0234 becomes "1.023" as a ratio, "+1.02" as an offset and "1.0" as an amplitude.
QString number(Quantity quantity, double value) {
    switch (quantity) {
    case Quantity::AmplitudeRatio:
        return fixed(value, 3);
    case Quantity::OffsetX:
    case Quantity::OffsetY:
    case Quantity::PhaseError: {
        // The sign stays in front so the technician sees which way to turn.
        const QString text = fixed(value, 2);
        // Zero takes the plus as well: an offset of -0.001 is shown as "+0.00".
        return text.startsWith(QLatin1Char('-')) ? text : QStringLiteral("+") + text;
    }
    default:
        return fixed(value, 1);
    }
}

// The space before the percent sign belongs to the unit, while the degree sign follows its number
// directly.
QString unit(Quantity quantity) {
    switch (quantity) {
    case Quantity::AmplitudeRatio:
        return {};
    case Quantity::PhaseError:
        return QStringLiteral("\u00B0");
    default:
        return QStringLiteral(" %");
    }
}

} // namespace

QString limitRowCaption(Quantity quantity) {
    QString caption = quantityCaption(quantity);
    // The editor has a row for the x quantity only, so its caption has to name both channels.
    if (quantity == Quantity::AmplitudeX || quantity == Quantity::OffsetX) {
        caption.replace(QStringLiteral("xAD"), QStringLiteral("xAD, yAD"));
    }
    // Trimmed because the brackets replace the space in " %"; the ratio has no unit and gets no
    // brackets.
    const QString symbol = unit(quantity).trimmed();
    return symbol.isEmpty() ? caption : caption + QStringLiteral(" (") + symbol + QLatin1Char(')');
}

QString formatValue(Quantity quantity, double value) {
    return number(quantity, value) + unit(quantity);
}

QString formatInterval(Quantity quantity, double low, double high) {
    // The unit stands once, after the upper limit: offsets from -1 to 1 give "-1.00 … +1.00 %".
    return number(quantity, low) + QStringLiteral(" \u2026 ") + number(quantity, high) + unit(quantity);
}

QString measurementText(const link::Measurement& m) {
    const QString duration = report::durationText(m.durationSeconds());
    // Data that is not live is described by the time its records span, so it leaves before the
    // clock times and the running state are looked at.
    if (!m.origin().live) {
        return QStringLiteral("%1, %2 of records")
            .arg(m.origin().source, report::durationText(report::recordedSeconds(m)));
    }
    const QString source = report::sourceText(m.origin());
    const QString start = m.startedAt().toLocalTime().toString(QStringLiteral("HH:mm:ss"));
    // Asked before the end time is read, since a running measurement has no end to show.
    if (m.running()) {
        return QStringLiteral("measuring since %1, %2, %3").arg(start, duration, source);
    }
    const QString end = m.endedAt().toLocalTime().toString(QStringLiteral("HH:mm:ss"));
    return QStringLiteral("%1 to %2, %3, %4").arg(start, end, duration, source);
}

QString gradeText(Grade grade) {
    switch (grade) {
    case Grade::Pass:
        return QStringLiteral("PASS");
    case Grade::Warn:
        return QStringLiteral("WARN");
    case Grade::Fail:
        return QStringLiteral("FAIL");
    }
    return {};
}

// The window's paint() compares a background with the Fail colour to choose white text, so this
// red has to stay different from the other colours.
QColor gradeColour(Grade grade) {
    switch (grade) {
    case Grade::Pass:
        return QColor(0x00, 0xC0, 0x00);
    case Grade::Warn:
        return QColor(0xFF, 0xD0, 0x00);
    case Grade::Fail:
        return QColor(0xFF, 0x00, 0x00);
    }
    return {};
}

} // namespace orvex::dialogs
