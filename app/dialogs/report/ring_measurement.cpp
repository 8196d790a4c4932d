/*
 * Copies ring buffers into measurements of their own, so that recorded and loaded data can be
 * handled alike. Each measurementOf overload follows the same order: begin creates the measurement
 * with its origin, eachSlot appends the records from oldest to newest, and finish closes it.
 * finish comes last because it may need the time span that eachSlot returns. levelMeasurement uses
 * no ring and builds a single status record from a percentage.
 */
#include "dialogs/report/ring_measurement.h"

#include "eval/alignment/records.h"
#include "link/measurement/measurement.h"

#include <algorithm>
#include <cmath>

namespace orvex::dialogs::report {

namespace {

// The ring's slots oldest first: all of them once it has wrapped, else those below the write index.
// Returns the seconds from the first record to the last.
template <typename Ring, typename Append>
double eachSlot(const Ring& ring, Append append) {
    // In a full ring the next slot to be written is also the oldest. With N = 1000 and a write
    // index of 3, a full ring is read 3 to 999 and then 0 to 2, one not yet full just 0 to 2.
    const int count = ring.state.ringFull ? Ring::N : ring.state.writeIndex;
    const int first = ring.state.ringFull ? ring.state.writeIndex : 0;
    double t = 0.0;
    for (int i = 0; i < count; ++i) {
        const auto slot = static_cast<std::size_t>((first + i) % Ring::N);
        // An interval counts from the record before, which the first one here no longer has, so
        // its own is ignored. Intervals 0.5, 0.1, 0.1 give the times 0, 0.1 and 0.2. An empty ring
        // returns 0.
        t += i == 0 ? 0.0 : static_cast<double>(ring.interval[slot]);
        append(slot, t);
    }
    return t;
}

template <typename Ring>
std::shared_ptr<link::Measurement> begin(link::DataSet kind, const Ring& ring, const RingOrigin& o) {
    link::MeasurementOrigin origin;
    origin.live = o.live;
    origin.source = o.source;
    origin.session = o.session;
    origin.electronics = o.electronics;
    origin.interpolation = o.interpolation;
    origin.frequencyCode = o.frequencyCode;
    origin.units = o.units;
    origin.unitsPerCount = o.unitsPerCount;
    origin.lineBaud = o.lineBaud;
    // Only the encoder and strength kinds have a record rate in the origin; position and velocity
    // pass 0.
    const double perSecond = kind == link::DataSet::EncoderSignal    ? o.encoderRecordsPerSecond
                             : kind == link::DataSet::SignalStrength ? o.strengthRecordsPerSecond
                                                                     : 0.0;
    auto m = std::make_shared<link::Measurement>(kind, origin, o.start, perSecond);
    m->refusedRecords = ring.state.droppedRecords.load();
    return m;
}

void finish(link::Measurement& m, const RingOrigin& o, double span) {
    // A valid end time wins. Otherwise it is derived from the start, so a span of 12.5 s ends
    // 12500 ms later, with fractions of a millisecond cut off.
    const QDateTime end = o.end.isValid() ? o.end : o.start.addMSecs(static_cast<qint64>(span * 1000.0));
    m.end(o.live ? link::MeasurementEnd::Stopped : link::MeasurementEnd::Loaded, end);
}

} // namespace

std::shared_ptr<const link::Measurement> measurementOf(const link::EncoderSignalRing& ring,
                                                       const RingOrigin& origin) {
    auto m = begin(link::DataSet::EncoderSignal, ring, origin);
    // The ring keeps one array per quantity, and the same slot index in each of them makes up one
    // record.
    const double span = eachSlot(ring, [&](std::size_t s, double t) {
        m->encoder().append({t, ring.xAD[s], ring.yAD[s], ring.angle[s], ring.mag[s]});
    });
    finish(*m, origin, span);
    return m;
}

std::shared_ptr<const link::Measurement> measurementOf(const link::SignalStrengthRing& ring,
                                                       const RingOrigin& origin) {
    auto m = begin(link::DataSet::SignalStrength, ring, origin);
    const double span = eachSlot(ring, [&](std::size_t s, double t) {
        m->strength().append(
            {t, ring.position[s], static_cast<uint16_t>(ring.xAD[s]), static_cast<uint16_t>(ring.yAD[s])});
    });
    finish(*m, origin, span);
    return m;
}

std::shared_ptr<const link::Measurement> measurementOf(const link::PositionVelocityRing& ring,
                                                       const RingOrigin& origin) {
    auto m = begin(link::DataSet::PositionVelocity, ring, origin);
    const double span = eachSlot(ring, [&](std::size_t s, double t) {
        m->position().append({t, ring.position[s], ring.velocity[s]});
    });
    finish(*m, origin, span);
    return m;
}

std::shared_ptr<const link::Measurement> levelMeasurement(double percent, const QDateTime& start,
                                                          bool running) {
    auto m = std::make_shared<link::Measurement>(link::DataSet::SetupStatus, link::MeasurementOrigin{}, start,
                                                 0.0);
    // The clamp holds the reading within the positive half of a signed 12-bit value, so a level
    // beyond the range saturates instead of wrapping to a negative one.
    const int reading =
        std::clamp(static_cast<int>(std::lround(percent / 100.0 * alignment::kFullScale)), 0, 2047);
    // Adding 2048 and flipping the top bit yields the 12-bit two's complement, placed in bits 4 to
    // 15. A reading of 1024 becomes 0xC00, then 0x400, then 0x4000.
    const auto word = static_cast<uint32_t>(((static_cast<unsigned>(reading + 2048) ^ 0x800u) & 0xFFFu) << 4);
    const auto zero = static_cast<uint32_t>((2048u ^ 0x800u) << 4);
    m->status().append({0.0, 0, word, zero, 0});
    // A running level is returned without an end.
    if (!running) {
        m->end(link::MeasurementEnd::Stopped);
    }
    return m;
}

} // namespace orvex::dialogs::report
