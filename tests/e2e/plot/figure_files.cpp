/*
 * Builds complete data files in memory: header lines, then one CR LF row per sample of a circle or
 * a sine. The two circle files pass their readings through adText, which rounds to a whole A/D
 * unit before adWord packs it; the position file writes plain counts.
 */
#include "figure_files.h"

#include <cmath>

namespace orvex::test {

// Holds for readings from -2048 to 2047: 1000 becomes 16000 and -1 becomes 65520. Beyond that the
// word wraps, so 2048 gives the same word as -2048.
uint16_t adWord(int reading) {
    return static_cast<uint16_t>(((reading + 2048) ^ 0x800) << 4);
}

namespace {
QByteArray adText(double reading) {
    return QByteArray::number(adWord(static_cast<int>(std::lround(reading))));
}
} // namespace

QByteArray encoderSignalFile(double radius, double offsetX) {
    QByteArray text = "ze701.1encodersignal\r\nxAD\tyAD\tMag\tAngle\tTime\r\n";
    constexpr int kSamples = 3000;
    // Follows the radius alone, so offsetX leaves it unchanged; a radius of 1000 gives 1646 << 4 =
    // 26336.
    const auto mag = static_cast<uint16_t>(std::lround(radius * 1.646) << 4);
    for (int i = 0; i < kSamples; ++i) {
        const double turns = 3.0 * i / kSamples;
        const double angle = 2.0 * M_PI * turns;
        // The mask starts each turn again at 0: row 250 is 0.75 turn, 3072 << 4 = 49152, and row
        // 1000 is back at 0.
        const auto angleWord =
            static_cast<uint16_t>((static_cast<int>(std::lround(turns * 4096.0)) & 0xFFF) << 4);
        text += adText(offsetX + radius * std::cos(angle)) + '\t' + adText(radius * std::sin(angle)) + '\t' +
                QByteArray::number(mag) + '\t' + QByteArray::number(angleWord) + "\t0.00010\r\n";
    }
    return text;
}

QByteArray signalStrengthFile(double radius) {
    QByteArray text =
        "ze701.1signalstrength\r\nPosUnits=mm\r\nPositionResMult=0.001\r\nPositionInterpMult=1\r\n"
        "Pos\txAD\tyAD\tTime\r\n";
    for (int i = 0; i < 2000; ++i) {
        // One turn takes 100 rows, so the file holds 20 turns.
        const double angle = 2.0 * M_PI * i / 100.0;
        text += QByteArray::number(i * 41) + '\t' + adText(radius * std::cos(angle)) + '\t' +
                adText(radius * std::sin(angle)) + "\t0.00100\r\n";
    }
    return text;
}

QByteArray positionVelocityFile() {
    QByteArray text = "ze701.1positionvelocity\r\nPosUnits=counts\r\nPositionResMult=1\r\n"
                      "PositionInterpMult=1\r\nPos\t\t\tVel\t\t\tTime\r\n";
    constexpr double kAmplitude = 20000.0;
    constexpr double kCycleSeconds = 4.0;
    for (int i = 0; i < 2000; ++i) {
        const double phase = 2.0 * M_PI * (i * 0.005) / kCycleSeconds;
        const QByteArray position = QByteArray::number(std::lround(kAmplitude * std::sin(phase)));
        // The derivative of the position, in counts per second, peaking near 31416 where the
        // position crosses zero.
        const double velocity = kAmplitude * 2.0 * M_PI / kCycleSeconds * std::cos(phase);
        text += position + (position.size() < 6 ? "\t\t\t" : "\t\t") + QByteArray::number(velocity, 'f', 6) +
                "\t\t0.00500\r\n";
    }
    return text;
}

} // namespace orvex::test
