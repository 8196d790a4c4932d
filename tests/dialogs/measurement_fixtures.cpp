/*
 * Builds made-up measurements with known signals, so that tests can compare results with the
 * formulas behind them. A test first makes an origin, live or from a file, and passes it with a
 * start time to one of the three builders. Each builder creates a measurement for one data set,
 * appends computed records to the matching buffer in order of time and returns it under shared
 * ownership. The encoder and strength builders turn their signal readings into raw words through
 * the same conversion.
 */
#include "measurement_fixtures.h"

#include <cmath>
#include <numbers>

namespace orvex::test {

// Packs a reading as a 12-bit two's complement number in the upper bits of the word, with the low
// four bits zero: 1 gives 0x0010, -1 gives 0xFFF0 and -2048 gives 0x8000. The range is -2048 to
// 2047; 2048 would wrap to 0x8000.
uint16_t adWord(int reading) {
    return static_cast<uint16_t>(((static_cast<unsigned>(reading + 2048) ^ 0x800u) & 0xFFFu) << 4);
}

link::MeasurementOrigin liveOrigin(const QString& port, int session) {
    link::MeasurementOrigin origin;
    origin.source = port;
    origin.session = session;
    origin.electronics = QStringLiteral("ZE70c");
    origin.interpolation = 4096;
    origin.frequencyCode = 1;
    origin.units = QStringLiteral("counts");
    // One unit per count, so scaled values equal the raw counts.
    origin.unitsPerCount = 1.0;
    origin.lineBaud = 38400;
    return origin;
}

// Sets only the source and session besides the live flag; the other fields keep their defaults.
link::MeasurementOrigin fileOrigin(const QString& name, int session) {
    link::MeasurementOrigin origin;
    origin.live = false;
    origin.source = name;
    origin.session = session;
    return origin;
}

std::shared_ptr<link::Measurement> encoderMeasurement(const link::MeasurementOrigin& origin,
                                                      const QDateTime& start, const EncoderFixture& f) {
    auto m = std::make_shared<link::Measurement>(link::DataSet::EncoderSignal, origin, start, 0.0);
    for (int i = 0; i < f.records; ++i) {
        const double turns = f.periods * i / f.records;
        const double angle = turns * 2.0 * std::numbers::pi;
        const double fraction = turns - std::floor(turns);
        const double t = f.seconds * i / f.records;
        // The dip includes its start but not its end, so equal limits mean no dip.
        const double radius = t >= f.dipFrom && t < f.dipTo ? f.dipRadius : f.radius;
        // The phase fraction stays below 1 and so fits 12 bits: a quarter turn gives 1024, stored
        // as 0x4000.
        m->encoder().append({t, adWord(static_cast<int>(std::lround(radius * std::cos(angle)))),
                             adWord(static_cast<int>(std::lround(radius * std::sin(angle)))),
                             static_cast<uint16_t>(static_cast<int>(fraction * 4096.0) << 4),
                             static_cast<uint16_t>(static_cast<int>(radius * 1.646) << 4)});
    }
    return m;
}

std::shared_ptr<link::Measurement> strengthMeasurement(const link::MeasurementOrigin& origin,
                                                       const QDateTime& start, const StrengthFixture& f) {
    auto m = std::make_shared<link::Measurement>(link::DataSet::SignalStrength, origin, start, 0.0);
    for (int i = 0; i < f.records; ++i) {
        // The signals turn with the position, a period every 4096 counts, as the counter counts them.
        const auto position = static_cast<int32_t>(int64_t{i} * f.periods * 4096 / f.records);
        // Computed from the whole-number position, not from the record index, so signals and
        // counter agree exactly: position 1024 is a quarter turn.
        const double angle = 2.0 * std::numbers::pi * position / 4096.0;
        m->strength().append({f.seconds * i / f.records, position,
                              adWord(static_cast<int>(std::lround(f.radius * std::cos(angle)))),
                              adWord(static_cast<int>(std::lround(f.radius * std::sin(angle))))});
    }
    return m;
}

std::shared_ptr<link::Measurement> positionMeasurement(const link::MeasurementOrigin& origin,
                                                       const QDateTime& start, double seconds,
                                                       double amplitude) {
    auto m = std::make_shared<link::Measurement>(link::DataSet::PositionVelocity, origin, start, 0.0);
    // A hundred records a second: 2.5 s gives 250 records, the last at 2.49 s.
    const int records = static_cast<int>(seconds * 100.0);
    for (int i = 0; i < records; ++i) {
        const double t = i / 100.0;
        const double w = std::numbers::pi; // a 2 s period
        // The velocity is the derivative of the position: with amplitude 1000 it is about 3142 at
        // the start, and 0 at 0.5 s, where the position peaks at 1000.
        m->position().append({t, static_cast<int32_t>(std::lround(amplitude * std::sin(w * t))),
                              static_cast<float>(amplitude * w * std::cos(w * t))});
    }
    return m;
}

} // namespace orvex::test
