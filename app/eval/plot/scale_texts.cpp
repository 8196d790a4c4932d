/*
 * Turns the two ends of an axis into five label texts, and the elapsed time into one. The ends are
 * converted to display units first, and the inner labels are then interpolated between the
 * converted ends. The axes differ only in their conversion and number format, which they hand to
 * one shared template.
 */
#include "eval/plot/scale_texts.h"

#include "core/number_format.h"

#include <cmath>

namespace orvex::plot {

namespace {

// Counts to units, whole interpolated counts: floor of the single-precision product.
double countsInUnits(float counts, const UnitScale& units) {
    // The floor comes before the unit factor: 10 counts at a scale of 0.25 give 2.5, hence 2, and
    // at 0.5 units per count the result is 1. Negative products go down, so -2.5 becomes -3.
    const float interpolated = counts * units.interpolationScale;
    return std::floor(static_cast<double>(interpolated)) * static_cast<double>(units.unitsPerCount);
}

template <typename Format>
ScaleTexts quarters(double low, double high, Format format) {
    // Only the ends were floored, so inner labels need not fall on whole counts. Ends 0 and 20
    // give 20, 15, 10, 5, 0.
    const double span = high - low;
    return {format(high), format(low + span * 0.75), format(low + span * 0.5), format(low + span * 0.25),
            format(low)};
}

auto fixedFormat(int precision, int decimals) {
    return [precision, decimals](double value) {
        return QString::fromStdString(core::numfmt::fixed(value, precision, decimals));
    };
}

} // namespace

QString elapsedTimeText(float seconds) {
    return QString::fromStdString(core::numfmt::fixed(static_cast<double>(seconds), 6, 1));
}

ScaleTexts positionScaleTexts(float minimum, float maximum, const UnitScale& units) {
    return quarters(countsInUnits(minimum, units), countsInUnits(maximum, units),
                    [](double value) { return QString::fromStdString(core::numfmt::general(value, 7)); });
}

ScaleTexts timeScaleTexts(float windowStart, float windowEnd) {
    return quarters(static_cast<double>(windowStart), static_cast<double>(windowEnd), fixedFormat(9, 1));
}

ScaleTexts positionAxisTexts(int32_t minimum, int32_t maximum, const UnitScale& units) {
    return quarters(countsInUnits(static_cast<float>(minimum), units),
                    countsInUnits(static_cast<float>(maximum), units), fixedFormat(8, 3));
}

ScaleTexts velocityAxisTexts(float minimum, float maximum, const UnitScale& units) {
    // Unlike positions, velocities are not floored to whole counts.
    const auto inUnits = [&units](float perSecond) {
        return static_cast<double>(perSecond) * static_cast<double>(units.interpolationScale) *
               static_cast<double>(units.unitsPerCount);
    };
    return quarters(inUnits(minimum), inUnits(maximum), fixedFormat(4, 2));
}

} // namespace orvex::plot
