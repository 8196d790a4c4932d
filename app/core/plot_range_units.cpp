#include "core/plot_range_units.h"

#include "core/number_format.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvex::core {

namespace {
constexpr int kLimitPrecision = 10; // significant digits of a limit box
} // namespace

double positionInUnits(std::int32_t raw, const UnitConversion& units) {
    return std::floor(static_cast<double>(raw) * static_cast<double>(units.interpolationScale)) *
           static_cast<double>(units.unitsPerCount);
}

double velocityInUnits(float raw, const UnitConversion& units) {
    return static_cast<double>(raw) * static_cast<double>(units.interpolationScale) *
           static_cast<double>(units.unitsPerCount);
}

QString limitText(double value, int digits) {
    return QString::fromStdString(numfmt::fixed(value, kLimitPrecision, digits));
}

bool unitsKnown(const UnitConversion& units) {
    const auto perCount = static_cast<double>(units.unitsPerCount);
    const auto scale = static_cast<double>(units.interpolationScale);
    return std::isfinite(perCount) && perCount > 0.0 && std::isfinite(scale) && scale > 0.0;
}

namespace {

// Units to output counts, truncated toward zero. A value that could be the text of a limit box (no
// more decimals than shown) may lie off its count by the rounding of that text (half its last
// decimal, the cut to 10 significant digits): within that it is the count itself. Anything typed
// more finely is truncated.
double outputCounts(double value, double unitsPerCount, int digits) {
    const double counts = value / unitsPerCount;
    const double step = std::pow(10.0, -std::clamp(digits, 0, 18));
    const bool asShown =
        std::fabs(value - std::round(value / step) * step) <= 1e-9 * std::max(1.0, std::fabs(value));
    const double shownError = asShown ? 0.5 * step + 5e-9 * std::fabs(value) : 0.0;
    const double tolerance = std::min(0.5, shownError / unitsPerCount + 1e-9 * std::fabs(counts));
    const double nearest = std::round(counts);
    return std::fabs(counts - nearest) <= tolerance ? nearest : std::trunc(counts);
}

bool fitsCount(double value) {
    return value >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
           value <= static_cast<double>(std::numeric_limits<std::int32_t>::max());
}

} // namespace

std::optional<std::int32_t> rawPosition(double value, const UnitConversion& units, int digits) {
    if (!std::isfinite(value) || !unitsKnown(units)) {
        return std::nullopt;
    }
    const double counts = outputCounts(value, static_cast<double>(units.unitsPerCount), digits);
    // The raw positions r with floor(r x scale) == counts start at counts / scale.
    const double exact = counts / static_cast<double>(units.interpolationScale);
    const double raw = std::ceil(exact - 1e-12 * std::max(1.0, std::fabs(exact)));
    if (!fitsCount(raw)) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(raw);
}

std::optional<float> rawVelocity(double value, const UnitConversion& units) {
    if (!std::isfinite(value) || !unitsKnown(units)) {
        return std::nullopt;
    }
    const double perSecond =
        value / (static_cast<double>(units.unitsPerCount) * static_cast<double>(units.interpolationScale));
    if (!(std::fabs(perSecond) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        return std::nullopt;
    }
    return static_cast<float>(perSecond);
}

} // namespace orvex::core
