// The electronics' correction of the sine and cosine pair before the interpolator and the magnitude:
//   xc = (x - offsetX) * gainX
//   yc = ((y - offsetY) * gainY - xc * sin(phase)) / cos(phase)
// held in five registers: GainX 0x10 and GainY 0x12 unsigned, 0x8000 = 1.0; OffsetX 0x11 and
// OffsetY 0x13 signed A/D units; Phase 0x14 signed hundredths of a degree, used within +/-89.99.
// The power-on values 0x8000, 0, 0x8000, 0, 0 change nothing.
//
// A gain is never negative, so no correction turns an inverted channel round: for a phase error
// beyond +/-90 degrees the correction straightens the residue (180 - error) and the pair stays
// mirrored, so the electronics count against the motion.
#pragma once

#include "ze70sim/config.hpp"

#include <array>
#include <cstdint>

namespace ze70sim {

struct SignalCorrection {
    double gainX = 1.0;
    double offsetX = 0.0;
    double gainY = 1.0;
    double offsetY = 0.0;
    double phaseDegrees = 0.0;

    struct Pair {
        double x;
        double y;
    };
    Pair apply(double x, double y) const;

    // From and to the five registers GainX, OffsetX, GainY, OffsetY, Phase.
    static SignalCorrection fromRegisters(const std::array<uint16_t, 5>& registers);
    std::array<uint16_t, 5> registers() const;

    // What a calibration of this signal would set: x untouched, y scaled to x's amplitude, both
    // offsets removed, the phase error (or its residue on a mirrored pair) straightened.
    static SignalCorrection calibratedFor(const SignalConfig& signal);
};

// +1 when the pair turns with the scale (the y channel's phase error within +/-90 degrees), -1 when
// one channel is inverted; no correction changes it.
int countingDirection(const SignalConfig& signal);

} // namespace ze70sim
