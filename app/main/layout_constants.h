// Sizes that depend on the layout size: the signal-level gauge and the plot areas.
#pragma once

#include "main/layout_size.h"

#include <QRect>
#include <QSize>
#include <array>

namespace orvex::main {

// The pointer image is 38 pixels high; its middle marks the level.
constexpr int kPointerHeight = 38;
constexpr int kPointerWidth = 30;
constexpr int kPointerHalfHeight = kPointerHeight / 2;

// Gauge levels: full scale and the lower edges of the green, dark green and yellow zones.
constexpr int kGaugeFullScaleLevel = 512;
constexpr int kGreenFromLevel = 230;
constexpr int kDarkGreenFromLevel = 154;
constexpr int kYellowFromLevel = 123;

// The words painted upward beside the gauge, each beside the middle of its zone. The yellow zone
// has no word.
struct GaugeZoneWord {
    const char* word;
    int fromLevel;
    int toLevel;
};
constexpr std::array<GaugeZoneWord, 3> kGaugeZoneWords{{{"Optimal", kGreenFromLevel, kGaugeFullScaleLevel},
                                                        {"Good", kDarkGreenFromLevel, kGreenFromLevel},
                                                        {"Poor", 0, kYellowFromLevel}}};

struct LayoutConstants {
    QSize bar;               // the bar picture as shown (38 x 300, stretched to 57 x 450 when large)
    double gaugeHeight = 0;  // pixels between level 0 and full scale: the bar's height
    int bandWidth = 0;       // width of each half of a lit band beside the bar
    int encoderPlotSide = 0; // the encoder signal plot is a square
    QSize graph;             // the signal strength and position graphs
};

LayoutConstants layoutConstants(LayoutSize size);

// The gauge offset: the pointer's top when its middle is at the top edge of the bar.
constexpr int gaugeOffsetForBarTop(int barTop) {
    return barTop - kPointerHalfHeight;
}

// Vertical span (top, height) beside a bar whose top edge is at barTop that covers the levels from
// `fromLevel` to `toLevel` on a gauge of gaugeHeight pixels.
QRect gaugeZoneSpan(int barTop, double gaugeHeight, int fromLevel, int toLevel);

} // namespace orvex::main
