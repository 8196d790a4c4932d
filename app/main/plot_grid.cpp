#include "main/plot_grid.h"

#include "main/layout_constants.h"

namespace orvex {

namespace {

constexpr std::array<int, 7> multiples(int step) {
    std::array<int, 7> lines{};
    for (int k = 1; k <= 7; ++k) {
        lines[static_cast<std::size_t>(k - 1)] = k * step;
    }
    return lines;
}

// The eighths of 500 are not whole pixels; each plot has its own fixed rounding of them.
constexpr std::array<int, 7> kLargeEncoderLines{62, 125, 187, 250, 313, 375, 438};
constexpr std::array<int, 7> kMediumGraphColumns{63, 125, 188, 250, 313, 375, 438};
constexpr std::array<int, 7> kLargeGraphRows{63, 125, 187, 250, 313, 375, 438};

} // namespace

PlotGrid encoderPlotGrid(LayoutSize size) {
    const int side = layoutConstants(size).encoderPlotSide;
    switch (size) {
    case LayoutSize::Small:
        return {QSize(side, side), multiples(40), multiples(40)};
    case LayoutSize::Medium:
        return {QSize(side, side), multiples(50), multiples(50)};
    case LayoutSize::Large:
        return {QSize(side, side), kLargeEncoderLines, kLargeEncoderLines};
    }
    return encoderPlotGrid(LayoutSize::Medium);
}

PlotGrid graphGrid(LayoutSize size) {
    const QSize graph = layoutConstants(size).graph;
    switch (size) {
    case LayoutSize::Small:
        return {graph, multiples(50), multiples(40)};
    case LayoutSize::Medium:
        return {graph, kMediumGraphColumns, multiples(50)};
    case LayoutSize::Large:
        return {graph, multiples(80), kLargeGraphRows};
    }
    return graphGrid(LayoutSize::Medium);
}

} // namespace orvex
