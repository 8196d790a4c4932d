// The signal-level gauge: the level scaled to its 512 full scale, the band that brackets it and the
// position of the pointer beside the bar.
#pragma once

#include "eval/status/status_update.h"

namespace orvex::status {

constexpr float kGaugeFullScale = 512.0f; // above this the electronics are over-driven
constexpr float kOptimalAbove = 230.0f;
constexpr float kGoodAbove = 154.0f;
constexpr float kMarginalAbove = 123.0f;

// The signal level as the gauge shows it: level x 1.3 in single precision.
float gaugeLevel(float level);

// The band for a gauge level not above full scale.
GaugeBand gaugeBand(float gaugeLevel);

// Top of the pointer image: the pointer's middle marks the level on a gauge of gaugeHeight pixels
// whose top is gaugeOffset + half the pointer height. Levels at or above full scale put it at the
// top, levels at or below 0 (or not a number) at the bottom.
int pointerTop(float gaugeLevel, double gaugeHeight, int gaugeOffset);

} // namespace orvex::status
