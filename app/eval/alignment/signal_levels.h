// The gauge's levels on the analysis' scale. The gauge compares level x 1.3 with its thresholds, the
// level being a quarter of the A/D vector's length, so a threshold T is a vector length of T / 0.325
// A/D units: red (Poor) at or below 123 = 18.5 % of A/D full scale, yellow (Marginal) at or below
// 154 = 23.1 %, over signal above 512 = 76.9 %.
#pragma once

#include "eval/alignment/records.h"
#include "eval/status/signal_gauge.h"

#include <cmath>
#include <cstdint>

namespace orvex::alignment {

inline constexpr double kGaugeScale = 0.25 * 1.3;

// A gauge threshold as a vector length in % of A/D full scale.
constexpr double gaugePercent(float threshold) {
    return percentOfFullScale(static_cast<double>(threshold) / kGaugeScale);
}

// At or below it the gauge shows red (Poor).
inline constexpr double kRedLevelPercent = gaugePercent(status::kMarginalAbove);
// At or below it the gauge shows yellow (Marginal) or red.
inline constexpr double kYellowLevelPercent = gaugePercent(status::kGoodAbove);

// The length of the raw (xAD, yAD) vector in % of A/D full scale.
inline double vectorPercent(uint32_t xAD, uint32_t yAD) {
    return percentOfFullScale(
        std::hypot(static_cast<double>(adReading(xAD)), static_cast<double>(adReading(yAD))));
}

} // namespace orvex::alignment
