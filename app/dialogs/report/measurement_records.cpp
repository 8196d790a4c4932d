/*
 * Copies a measurement's encoder and strength logs into the records the alignment analysis takes,
 * and words its kind, origin and time span for display. The span text builds on the other helpers:
 * a loaded file is described by the time of its newest record, a live measurement by its start,
 * its duration and, once it has stopped, its end.
 */
#include "dialogs/report/measurement_records.h"

#include <algorithm>
#include <cmath>

namespace orvex::dialogs::report {

std::vector<alignment::EncoderRecord> encoderRecordsOf(const link::Measurement& measurement) {
    const auto& log = measurement.encoder();
    const std::size_t count = log.size();
    std::vector<alignment::EncoderRecord> records;
    records.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const link::EncoderSample& s = log[i];
        // The values are matched to the record's fields by position, so this order must follow the
        // declaration of EncoderRecord. The sample's time is not carried over.
        records.push_back({s.xAD, s.yAD, s.angle, s.mag});
    }
    return records;
}

std::vector<alignment::StrengthRecord> strengthRecordsOf(const link::Measurement& measurement) {
    const auto& log = measurement.strength();
    const std::size_t count = log.size();
    std::vector<alignment::StrengthRecord> records;
    records.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const link::StrengthSample& s = log[i];
        // Here the position comes first and the two signals after it, unlike in the encoder
        // records.
        records.push_back({s.position, s.xAD, s.yAD});
    }
    return records;
}

double recordedSeconds(const link::Measurement& m) {
    // Takes the last entry as the newest, which relies on the log being in time order; an empty
    // log gives 0.
    const auto newest = [](const auto& log) { return log.size() == 0 ? 0.0 : log[log.size() - 1].t; };
    switch (m.kind()) {
    case link::DataSet::SetupStatus:
        return newest(m.status());
    case link::DataSet::EncoderSignal:
        return newest(m.encoder());
    case link::DataSet::SignalStrength:
        return newest(m.strength());
    // PositionVelocity leaves the switch and is handled by the final return, so the function
    // returns a value on every path.
    case link::DataSet::PositionVelocity:
        break;
    }
    return newest(m.position());
}

QString kindName(link::DataSet kind) {
    switch (kind) {
    case link::DataSet::SetupStatus:
        return QStringLiteral("Status");
    case link::DataSet::EncoderSignal:
        return QStringLiteral("Encoder signal");
    case link::DataSet::SignalStrength:
        return QStringLiteral("Signal strength");
    case link::DataSet::PositionVelocity:
        break;
    }
    return QStringLiteral("Position and velocity");
}

QString sourceText(const link::MeasurementOrigin& origin) {
    return (origin.live ? QStringLiteral("live ") : QStringLiteral("file ")) + origin.source;
}

QString durationText(double seconds) {
    // Rounded before the split into minutes, so 59.6 s becomes 60 and reads "1 min 00 s", not "60
    // s". Negative durations count as 0.
    const auto whole = static_cast<long long>(std::llround(std::max(0.0, seconds)));
    if (whole < 60) {
        return QStringLiteral("%1 s").arg(whole);
    }
    return QStringLiteral("%1 min %2 s").arg(whole / 60).arg(whole % 60, 2, 10, QChar(u'0'));
}

QString spanText(const link::Measurement& measurement, bool dateToo) {
    if (!measurement.origin().live) {
        // A file's own times are those of its records; when it was loaded says nothing.
        return QStringLiteral("%1 of records, %2")
            .arg(durationText(recordedSeconds(measurement)), sourceText(measurement.origin()));
    }
    const QDateTime start = measurement.startedAt().toLocalTime();
    const QString from =
        start.toString(dateToo ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("HH:mm:ss"));
    const QString duration = durationText(measurement.durationSeconds());
    const QString source = sourceText(measurement.origin());
    // A running measurement is worded without an end, so endedAt is read only after this branch.
    if (measurement.running()) {
        return QStringLiteral("since %1 (%2), %3").arg(from, duration, source);
    }
    const QString to = measurement.endedAt().toLocalTime().toString(QStringLiteral("HH:mm:ss"));
    // The arguments are filled in together in one pass, so a "%1" inside a source name stays as it
    // is.
    return QStringLiteral("%1 to %2 (%3), %4").arg(from, to, duration, source);
}

} // namespace orvex::dialogs::report
