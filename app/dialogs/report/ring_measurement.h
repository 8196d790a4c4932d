// A display ring's records as a measurement, for a program whose link keeps no measurements: each
// record at its time since the ring's first (the sum of the ring's intervals). A ring holds only its
// newest records, so such a measurement starts where the ring does. Read it while no thread writes
// the ring.
#pragma once

#include "link/data_set.h"

#include <QDateTime>
#include <QString>
#include <memory>

namespace orvex::link {
class Measurement;
} // namespace orvex::link

namespace orvex::dialogs::report {

// What is known of the records besides themselves.
struct RingOrigin {
    bool live = true;
    QString source; // "COM3", or a file's name
    int session = 0;
    QString electronics;
    int interpolation = 0;
    int frequencyCode = 0;
    int lineBaud = 0;
    QString units = QStringLiteral("counts");
    double unitsPerCount = 1.0;
    QDateTime start;
    QDateTime end; // invalid: the start plus the time the records span
    // What the line delivers a second of each kind (0: not known); the measurement reports its
    // records against it.
    double encoderRecordsPerSecond = 0.0;
    double strengthRecordsPerSecond = 0.0;
};

std::shared_ptr<const link::Measurement> measurementOf(const link::EncoderSignalRing& ring,
                                                       const RingOrigin& origin);
std::shared_ptr<const link::Measurement> measurementOf(const link::SignalStrengthRing& ring,
                                                       const RingOrigin& origin);
std::shared_ptr<const link::Measurement> measurementOf(const link::PositionVelocityRing& ring,
                                                       const RingOrigin& origin);

// The Status and Setup display's signal level (% of full scale) as one status record whose A/D
// vector has that length; ended unless `running`.
std::shared_ptr<const link::Measurement> levelMeasurement(double percent, const QDateTime& start,
                                                          bool running);

} // namespace orvex::dialogs::report
