// The signal level of one signal-strength sample in percent (level 512, the over-signal threshold, is
// 100 %) and the height of its dot on the graph.
#pragma once

#include <cstdint>

namespace orvex::plot {

// Magnitude of the two A/D readings (the low 16 bits of each value) x 0.25 x 1.3 x 100/512, each
// product in single precision; above 100 it is 100.
float strengthPercent(uint32_t xAD, uint32_t yAD);

// floor(height x percent x 0.01), with height x percent in single precision: 0 .. height.
int strengthHeight(int graphHeight, float percent);

} // namespace orvex::plot
