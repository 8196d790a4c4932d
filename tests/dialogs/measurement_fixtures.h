// Small measurements made in the test, as the link would record them: an encoder signal turning
// through whole periods, a sweep along the travel at one level with an optional weak stretch, and a
// position swinging back and forth.
#pragma once

#include "link/measurement/measurement.h"

#include <QDateTime>
#include <memory>

namespace orvex::test {

// The A/D register word of a reading: bits 4..15, offset binary.
uint16_t adWord(int reading);

// Where the records came from: a live port, or a loaded file.
link::MeasurementOrigin liveOrigin(const QString& port, int session);
link::MeasurementOrigin fileOrigin(const QString& name, int session);

struct EncoderFixture {
    int records = 600;
    double periods = 3.0;   // turns of the figure over the records
    double radius = 1140.0; // A/D units
    double seconds = 6.0;   // time the records span
    // A dip of the signal (a dirty spot) from `dipFrom` to `dipTo` seconds, to `dipRadius`.
    double dipFrom = 0.0;
    double dipTo = 0.0;
    double dipRadius = 0.0;
};
std::shared_ptr<link::Measurement> encoderMeasurement(const link::MeasurementOrigin& origin,
                                                      const QDateTime& start,
                                                      const EncoderFixture& fixture = {});

struct StrengthFixture {
    int records = 600;
    int periods = 8;        // travel, in signal periods of 4096 counts
    double radius = 1140.0; // A/D units
    double seconds = 6.0;
};
std::shared_ptr<link::Measurement> strengthMeasurement(const link::MeasurementOrigin& origin,
                                                       const QDateTime& start,
                                                       const StrengthFixture& fixture = {});

// `seconds` of records at 100 a second, the position a sine of `amplitude` counts and 2 s period.
std::shared_ptr<link::Measurement> positionMeasurement(const link::MeasurementOrigin& origin,
                                                       const QDateTime& start, double seconds = 4.0,
                                                       double amplitude = 40000.0);

} // namespace orvex::test
