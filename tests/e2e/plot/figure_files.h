// Data files as the program saves them, holding figures of a known shape: what a technician loads.
#pragma once

#include <QByteArray>
#include <cstdint>

namespace orvex::test {

// A/D reading -> register word, as the electronics send it (12 bits in bits 4..15, offset binary).
uint16_t adWord(int reading);

// An encoder-signal file (.lis): a circle of `radius` A/D units, moved by `offsetX` on the xAD
// channel, over three signal periods in 3000 rows 0.1 ms apart, with the processed magnitude and
// angle the electronics would report for it.
QByteArray encoderSignalFile(double radius = 1000.0, double offsetX = 0.0);

// A signal-strength file (.str): 2000 rows on a circle of `radius` A/D units along positions 0, 41,
// 82 ... counts of 0.001 mm, 1 ms apart.
QByteArray signalStrengthFile(double radius = 1000.0);

// A position and velocity file (.pos): 2000 rows 5 ms apart of a scale swinging 20000 counts either
// side of zero every 4 s, in counts.
QByteArray positionVelocityFile();

} // namespace orvex::test
