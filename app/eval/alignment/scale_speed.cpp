/*
 * Looks up the output frequency of a register code and turns it into a state rate, from which two
 * independent formulas give the speed limit, one from period and interpolation, the other from the
 * size of a count.
 */
#include "eval/alignment/scale_speed.h"

#include <array>
#include <cstddef>

namespace orvex::alignment {

namespace {

// A quadrature output steps through four states in one cycle of its frequency.
constexpr double kStatesPerCycle = 4.0;

// Output frequency in hertz of codes 0..15; zero where the type has none.
constexpr std::array<double, 16> kZE70cHertz{0.0, 7.2e6, 3.6e6, 1.8e6, 900e3, 450e3, 225e3, 0.0,
                                             0.0, 0.0,   0.0,   0.0,   0.0,   0.0,   0.0,   0.0};
constexpr std::array<double, 16> kZE70xHertz{12.5e6, 6.25e6, 3.125e6, 1.8e6,  900e3,  450e3,
                                             225e3,  12.5e6, 4.167e6, 12.5e6, 12.5e6, 12.5e6,
                                             12.5e6, 12.5e6, 12.5e6,  12.5e6};

} // namespace

std::optional<double> quadStatesPerSecond(ze70::ElectronicsType type, int frequencyCode) {
    // The mask keeps the index within the 16 entries, whatever higher bits the caller passes.
    const auto code = static_cast<std::size_t>(frequencyCode & 0x0F);
    const double hertz = type == ze70::ElectronicsType::ZE70c ? kZE70cHertz[code] : kZE70xHertz[code];
    if (hertz <= 0.0) {
        return std::nullopt;
    }
    return hertz * kStatesPerCycle;
}

double highestScaleSpeed(double quadStatesPerSecond, int interpolation, double signalPeriod) {
    // Written as a negated comparison so that a period that is not a number also gives zero.
    if (interpolation <= 0 || !(signalPeriod > 0.0)) {
        return 0.0;
    }
    return quadStatesPerSecond * signalPeriod / interpolation;
}

double highestScaleSpeedOfResolution(double quadStatesPerSecond, double unitsPerCount) {
    // With 20 / 4096 units per count this equals highestScaleSpeed for a period of 20 and N =
    // 4096.
    return unitsPerCount > 0.0 ? quadStatesPerSecond * unitsPerCount : 0.0;
}

} // namespace orvex::alignment
