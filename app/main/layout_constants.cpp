/*
 * Supplies the fixed pixel sizes for each layout and converts gauge levels into vertical spans
 * beside the bar.
 */
#include "main/layout_constants.h"

#include <cmath>

namespace orvex::main {

LayoutConstants layoutConstants(LayoutSize size) {
    switch (size) {
    case LayoutSize::Small:
        return {QSize(38, 300), 300.0, 10, 320, QSize(400, 320)};
    case LayoutSize::Medium:
        return {QSize(38, 300), 300.0, 10, 400, QSize(500, 400)};
    case LayoutSize::Large:
        return {QSize(57, 450), 450.0, 15, 500, QSize(640, 500)};
    }
    // Reached only by a value that is none of the enumerators.
    return layoutConstants(LayoutSize::Medium);
}

// Levels count upward while y runs downward. With barTop 100 and height 300, levels 230 to 512
// give top 100 and height 300 - 135 = 165. Each level is rounded on its own, so the zone from 154
// to 230 starts exactly at 265, without gap or overlap.
QRect gaugeZoneSpan(int barTop, double gaugeHeight, int fromLevel, int toLevel) {
    const auto heightOf = [gaugeHeight](int level) {
        return static_cast<int>(std::lround(level * gaugeHeight / kGaugeFullScaleLevel));
    };
    const int bottom = barTop + static_cast<int>(std::lround(gaugeHeight));
    const int top = bottom - heightOf(toLevel);
    return {0, top, 0, heightOf(toLevel) - heightOf(fromLevel)};
}

} // namespace orvex::main
