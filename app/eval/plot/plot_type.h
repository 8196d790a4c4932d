// Which traces a plot draws, from the plot type setting in force: encoder plot 0 pre-processed,
// 1 processed, 2 both; position graph 0 position, 1 velocity, 2 both.
#pragma once

#include <functional>

namespace orvex::plot {

// Asked at every drawing call, so a change of the setting applies to the next sample.
using PlotTypeSource = std::function<int()>;

// A plot type outside 0..2 (a hand-edited settings file) is drawn as "both".
constexpr int plotTypeOrBoth(int plotType) {
    return plotType < 0 || plotType > 2 ? 2 : plotType;
}

// Type 0 or 2: the first trace (pre-processed signal, position).
constexpr bool drawsFirstTrace(int plotType) {
    return plotTypeOrBoth(plotType) != 1;
}

// Type 1 or 2: the second trace (processed signal, velocity).
constexpr bool drawsSecondTrace(int plotType) {
    return plotTypeOrBoth(plotType) != 0;
}

} // namespace orvex::plot
