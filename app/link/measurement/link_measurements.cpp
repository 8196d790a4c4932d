/*
 * Connects the link to the measurement book, for live streams, loaded files and session changes. A
 * live start describes the line and settings in an origin and has the book begin a measurement,
 * returning a recorder for it. A loaded file is instead turned into a finished Measurement, with
 * sample times summed from the ring's intervals, and adopted by the book in one step. A session
 * change is passed on as the reason the measurement ended. With a null book these three entry
 * points do nothing, so callers need no check of their own.
 */
#include "link/measurement/link_measurements.h"

#include "link/measurement/measurement.h"
#include "link/measurement/measurement_book.h"
#include "ze70_registers.hpp"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace orvex::link {

namespace {

constexpr double kBitsPerByte = 11.0; // start, 8 data, parity, stop

// Two bytes per value and two more per record: three values make 8 bytes.
int recordBytesOf(std::size_t values) {
    return 2 + 2 * static_cast<int>(values);
}

// A NaN, infinite, zero or negative interval counts as no time, so summed sample times never run
// backwards.
double intervalOf(float interval) {
    return std::isfinite(interval) && interval > 0.0f ? static_cast<double>(interval) : 0.0;
}

// The loaded samples' times: each sample's interval added to the one before.
template <typename Ring, typename Append>
void addLoaded(const Ring& ring, int count, Append append) {
    // Slots are read from 0 upwards without wrapping, which is how a load fills the ring. The
    // first sample's own interval counts here: intervals of 0.5, 0 and 0.5 s give times 0.5, 0.5
    // and 1.0.
    double t = 0.0;
    for (int i = 0; i < std::clamp(count, 0, Ring::N); ++i) {
        const auto s = static_cast<std::size_t>(i);
        t += intervalOf(ring.interval[s]);
        append(t, s);
    }
}

template <typename Ring>
double spanOf(const Ring& ring, int count) {
    // This must sum exactly as addLoaded does, so that the span equals the last sample's time and
    // the measurement ends at the present moment.
    double t = 0.0;
    for (int i = 0; i < std::clamp(count, 0, Ring::N); ++i) {
        t += intervalOf(ring.interval[static_cast<std::size_t>(i)]);
    }
    return t;
}

double loadedSpan(DataSet kind, const LoadedRings& rings, int count) {
    switch (kind) {
    case DataSet::SetupStatus:
        return spanOf(rings.status, count);
    case DataSet::EncoderSignal:
        return spanOf(rings.encoder, count);
    case DataSet::SignalStrength:
        return spanOf(rings.strength, count);
    case DataSet::PositionVelocity:
        break;
    }
    return spanOf(rings.position, count);
}

} // namespace

int streamRecordBytes(DataSet kind) {
    switch (kind) {
    case DataSet::EncoderSignal:
        return recordBytesOf(ze70::kEncoderSignalStream.size());
    case DataSet::SignalStrength:
        return recordBytesOf(ze70::kSignalStrengthStream.size());
    case DataSet::PositionVelocity:
        return recordBytesOf(ze70::kPositionStream.size());
    // No stream record size is defined for this kind; the 0 makes expectedRecordsPerSecond return
    // 0 as well.
    case DataSet::SetupStatus:
        break;
    }
    return 0;
}

double expectedRecordsPerSecond(DataSet kind, int baud) {
    const int bytes = streamRecordBytes(kind);
    // Dividing by the double first keeps the fraction: 115200 baud with 8-byte records gives
    // 115200 / 11 / 8, about 1309 records per second. The checks before it prevent a division by
    // zero.
    return bytes > 0 && baud > 0 ? baud / kBitsPerByte / bytes : 0.0;
}

MeasurementRecorder beginLiveMeasurement(MeasurementBook* book, DataSet kind, const LineFacts& line,
                                         const MeasurementSettings& settings) {
    if (book == nullptr) {
        return MeasurementRecorder();
    }
    MeasurementOrigin origin;
    origin.live = true;
    origin.source = QStringLiteral("COM%1").arg(line.portNumber);
    origin.electronics = QString::fromLatin1(ze70::typeName(line.electronicsType).data());
    // The code is one less than the interpolation, so code 0 means 1; the clamp keeps an
    // out-of-range code within 1 to the maximum.
    origin.interpolation = std::clamp(line.interpolationCode + 1, 1, ze70::kMaxInterpolation);
    origin.frequencyCode = ze70::frequencyCodeOf(static_cast<uint16_t>(line.frequencyRegister));
    origin.units = settings.units;
    origin.unitsPerCount = settings.unitsPerCount;
    origin.grating = settings.grating;
    origin.lineBaud = line.baud;
    return MeasurementRecorder(
        book->begin(kind, std::move(origin), expectedRecordsPerSecond(kind, line.baud)));
}

void adoptLoadedMeasurement(MeasurementBook* book, DataSet kind, const LoadedRings& rings, int count,
                            const QString& fileName, const MeasurementSettings& fileUnits) {
    if (book == nullptr) {
        return;
    }
    MeasurementOrigin origin;
    origin.live = false;
    origin.source = fileName;
    // Loaded data takes the book's file session; the live path leaves this field at its default.
    origin.session = book->fileSession();
    origin.units = fileUnits.units;
    origin.unitsPerCount = fileUnits.unitsPerCount;
    origin.grating = fileUnits.grating;
    // The file keeps no clock time: the measurement is dated so that it spans its samples up to now.
    const double span = loadedSpan(kind, rings, count);
    // addMSecs takes whole milliseconds, so the span is rounded: 1.2346 s puts the start 1235 ms
    // back.
    const QDateTime startedAt =
        QDateTime::currentDateTime().addMSecs(-static_cast<qint64>(std::llround(span * 1000.0)));
    auto loaded = std::make_shared<Measurement>(kind, std::move(origin), startedAt, 0.0);
    switch (kind) {
    case DataSet::SetupStatus:
        addLoaded(rings.status, count, [&](double t, std::size_t s) {
            loaded->status().append({t, rings.status.position[s], rings.status.xAD[s], rings.status.yAD[s],
                                     rings.status.status[s]});
        });
        break;
    case DataSet::EncoderSignal:
        addLoaded(rings.encoder, count, [&](double t, std::size_t s) {
            // The values are matched by position: angle comes before magnitude here, the reverse
            // of the order in the data file's columns.
            loaded->encoder().append({t, rings.encoder.xAD[s], rings.encoder.yAD[s], rings.encoder.angle[s],
                                      rings.encoder.mag[s]});
        });
        break;
    case DataSet::SignalStrength:
        addLoaded(rings.strength, count, [&](double t, std::size_t s) {
            // The parser accepts register values of 0 to 65535 only, so narrowing a loaded word to
            // 16 bits loses nothing.
            loaded->strength().append({t, rings.strength.position[s],
                                       static_cast<uint16_t>(rings.strength.xAD[s]),
                                       static_cast<uint16_t>(rings.strength.yAD[s])});
        });
        break;
    case DataSet::PositionVelocity:
        addLoaded(rings.position, count, [&](double t, std::size_t s) {
            loaded->position().append({t, rings.position.position[s], rings.position.velocity[s]});
        });
        break;
    }
    // The book receives the measurement only once it is filled; the pointer is moved, so it must
    // not be used after this.
    book->adopt(std::move(loaded));
}

void beginMeasurementSession(MeasurementBook* book, SessionChange change) {
    if (book == nullptr) {
        return;
    }
    switch (change) {
    case SessionChange::Reconnected:
        book->newSession(MeasurementEnd::Reconnected);
        return;
    case SessionChange::SettingsChanged:
        book->newSession(MeasurementEnd::SettingsChanged);
        return;
    // Reset shares the final call with any value outside the enumerators, so a session change is
    // always passed on.
    case SessionChange::Reset:
        break;
    }
    book->newSession(MeasurementEnd::Reset);
}

} // namespace orvex::link
