/*
 * Supplies the plot size and the seven inner grid lines for a layout size. Sides that divide by 8
 * get evenly spaced lines from multiples, and sides of 500 take a fixed list.
 */
#include "eval/plot/plot_frame.h"

namespace orvex::plot {

namespace {

constexpr std::array<int, 7> multiples(int step) {
    std::array<int, 7> lines{};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // Starts one step in, so neither edge gets a line: step 40 gives 40 to 280 on a side of
        // 320.
        lines[k] = static_cast<int>(k + 1) * step;
    }
    return lines;
}

// The eighths of 500 are not whole pixels: each plot rounds them its own fixed way.
constexpr std::array<int, 7> kLargeEncoderLines{62, 125, 187, 250, 313, 375, 438};
constexpr std::array<int, 7> kMediumGraphColumns{63, 125, 188, 250, 313, 375, 438};
// Differs from the medium columns only in the third line, 187 against 188.
constexpr std::array<int, 7> kLargeGraphRows{63, 125, 187, 250, 313, 375, 438};

} // namespace

PlotFrame encoderPlotFrame(int layoutSize) {
    switch (layoutSize) {
    case 0:
        return {320, 320, multiples(40), multiples(40)};
    case 2:
        return {500, 500, kLargeEncoderLines, kLargeEncoderLines};
    default:
        return {400, 400, multiples(50), multiples(50)};
    }
}

PlotFrame graphFrame(int layoutSize) {
    switch (layoutSize) {
    case 0:
        return {400, 320, multiples(50), multiples(40)};
    case 2:
        return {640, 500, multiples(80), kLargeGraphRows};
    default:
        return {500, 400, kMediumGraphColumns, multiples(50)};
    }
}

} // namespace orvex::plot
