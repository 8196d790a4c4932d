/*
 * Writes the samples a ring holds as CSV bytes in memory, and separately puts such bytes on disk.
 * The function for a kind of ring gives ringRows a header and a row function; ringRows walks the
 * slots from the oldest, sums the time and calls the row function for each slot. The fields come
 * back as text, which csvRow quotes, joins and encodes. Single-precision values pass through
 * decimalOf before arithmetic or formatting, so that their binary rounding does not show in the
 * columns. The rings are only read.
 */
#include "link/files/data_set_csv.h"

#include "core/safe_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace orvex::files {

namespace {

// The slots a ring holds, oldest first, and the seconds from the oldest sample to each of them.
template <typename Ring, typename RowFunction>
QByteArray ringRows(const Ring& ring, const QStringList& header, RowFunction row) {
    QByteArray text = csvRow(header);
    const link::RingState& state = ring.state;
    // A full ring holds N samples with the oldest at writeIndex; otherwise slots 0 to writeIndex -
    // 1 are held. After a loaded file of N rows writeIndex is N and ringFull false, which gives N
    // rows from slot 0.
    const int count = state.ringFull ? Ring::N : std::clamp(state.writeIndex, 0, Ring::N);
    int slot = state.ringFull ? std::clamp(state.writeIndex, 0, Ring::N - 1) : 0;
    double seconds = 0.0;
    for (int i = 0; i < count; ++i) {
        const auto s = static_cast<std::size_t>(slot);
        // The oldest sample's own interval is left out, so time starts at 0: three samples 0.002 s
        // apart are written as 0, 0.002 and 0.004.
        if (i > 0) {
            seconds += decimalOf(ring.interval[s]); // each interval is from the sample before
        }
        text += csvRow(row(s, seconds));
        slot = link::stepForward(slot, Ring::N);
    }
    return text;
}

// The units per count as the decimal it stands for (the settings hold it in single precision).
double unitsPerCount(const CsvUnits& units) {
    // Narrowing to float first matters: 0.1f held in a double is 0.10000000149..., and only the
    // float leads decimalOf back to 0.1.
    return decimalOf(static_cast<float>(units.unitsPerCount));
}

// A position as the displays show it: whole output counts (the interpolated count rounded down, as the
// electronics' output counts it) times the units per count.
double positionInUnits(int32_t counts, const CsvUnits& units) {
    // The rounding must come before the units are applied. With a scale of 0.25, 4103 raw counts
    // are 1025.75 and become 1025; floor goes towards minus infinity, so -1 raw count becomes -1,
    // not 0.
    return std::floor(static_cast<double>(counts) * units.interpolationScale) * unitsPerCount(units);
}

// A velocity has no whole-count step: counts per second scaled to output counts and units.
double velocityInUnits(float countsPerSecond, const CsvUnits& units) {
    // Left unrounded: 10 raw counts per second at a scale of 0.25 and 0.5 units per count give
    // 1.25 units per second.
    return decimalOf(countsPerSecond) * units.interpolationScale * unitsPerCount(units);
}

// Formatting the widened float directly would show its error within the 12 digits: 0.1f would come
// out as 0.10000000149.
QString singleNumber(float value) {
    return csvNumber(decimalOf(value));
}

QString unitsColumn(const QString& quantity, const QString& unitText) {
    return quantity + QStringLiteral(" (") + unitText + QLatin1Char(')');
}

// The 64-bit parameter takes signed positions and unsigned register words alike without changing
// their value.
QString integer(qint64 value) {
    return QString::number(value);
}

} // namespace

// Writes the float as its shortest round-trip text and reads that text back as a double. Both
// calls ignore the locale.
double decimalOf(float value) {
    std::array<char, 64> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    // from_chars leaves its target alone when it cannot parse, so the plain widened value is the
    // fallback.
    double decimal = static_cast<double>(value);
    std::from_chars(text.data(), written.ptr, decimal);
    return decimal;
}

QString csvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) {
        return text;
    }
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added, or the outer ones would be doubled
    // too: 5" disc becomes "5"" disc".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The 'g' format drops trailing zeros and turns to an exponent for very small or large values:
// 0.00005 is written 5e-05.
QString csvNumber(double value) {
    return QString::number(value, 'g', 12); // QString::number ignores the locale: always "."
}

QByteArray csvRow(const QStringList& fields) {
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& field : fields) {
        // Quoting each field before the join keeps a comma inside a units text from starting a new
        // column.
        quoted.append(csvField(field));
    }
    return quoted.join(QLatin1Char(',')).toUtf8() + "\r\n";
}

QByteArray setupStatusCsv(const link::SetupStatusRing& ring, const CsvUnits& units, SignalPercent signal) {
    const QStringList header{
        QStringLiteral("time (s)"),   unitsColumn(QStringLiteral("position"), units.units),
        QStringLiteral("signal (%)"), QStringLiteral("position (raw)"),
        QStringLiteral("xAD"),        QStringLiteral("yAD"),
        QStringLiteral("status")};
    // The fields are matched to the header by position alone, so a column added or moved here must
    // change in the header too. The signal function is called for each held sample and must not be
    // null.
    return ringRows(ring, header, [&](std::size_t s, double seconds) {
        return QStringList{csvNumber(seconds),
                           csvNumber(positionInUnits(ring.position[s], units)),
                           singleNumber(signal(ring.xAD[s], ring.yAD[s])),
                           integer(ring.position[s]),
                           integer(ring.xAD[s]),
                           integer(ring.yAD[s]),
                           integer(ring.status[s])};
    });
}

QByteArray encoderSignalCsv(const link::EncoderSignalRing& ring, SignalPercent signal) {
    const QStringList header{QStringLiteral("time (s)"), QStringLiteral("signal (%)"),
                             QStringLiteral("xAD"),      QStringLiteral("yAD"),
                             QStringLiteral("Mag"),      QStringLiteral("Angle")};
    return ringRows(ring, header, [&](std::size_t s, double seconds) {
        return QStringList{csvNumber(seconds),   singleNumber(signal(ring.xAD[s], ring.yAD[s])),
                           integer(ring.xAD[s]), integer(ring.yAD[s]),
                           integer(ring.mag[s]), integer(ring.angle[s])};
    });
}

QByteArray signalStrengthCsv(const link::SignalStrengthRing& ring, const CsvUnits& units,
                             SignalPercent signal) {
    const QStringList header{
        QStringLiteral("time (s)"),   unitsColumn(QStringLiteral("position"), units.units),
        QStringLiteral("signal (%)"), QStringLiteral("position (raw)"),
        QStringLiteral("xAD"),        QStringLiteral("yAD")};
    return ringRows(ring, header, [&](std::size_t s, double seconds) {
        return QStringList{csvNumber(seconds),
                           csvNumber(positionInUnits(ring.position[s], units)),
                           singleNumber(signal(ring.xAD[s], ring.yAD[s])),
                           integer(ring.position[s]),
                           integer(ring.xAD[s]),
                           integer(ring.yAD[s])};
    });
}

QByteArray positionVelocityCsv(const link::PositionVelocityRing& ring, const CsvUnits& units) {
    const QStringList header{QStringLiteral("time (s)"), unitsColumn(QStringLiteral("position"), units.units),
                             unitsColumn(QStringLiteral("velocity"), units.units + QStringLiteral("/s")),
                             QStringLiteral("position (raw)"), QStringLiteral("velocity (raw/s)")};
    return ringRows(ring, header, [&](std::size_t s, double seconds) {
        return QStringList{csvNumber(seconds), csvNumber(positionInUnits(ring.position[s], units)),
                           csvNumber(velocityInUnits(ring.velocity[s], units)), integer(ring.position[s]),
                           singleNumber(ring.velocity[s])};
    });
}

bool writeCsvFile(const QString& path, const QByteArray& bytes, QString& error) {
    // The reason is assigned on success as well, which clears an older error text in the caller's
    // string.
    error = core::saveFileReplacing(path, bytes);
    return error.isEmpty();
}

} // namespace orvex::files
