/*
 * Works on angles as a continuous position. unwrapTurns makes a wrapping angle continuous, which
 * both other functions need: cutByTravel measures ranges on it, and runsAgainst fits a slope
 * through it.
 */
#include "eval/alignment/stretches.h"

#include <algorithm>
#include <cmath>

namespace orvex::alignment {

namespace {

// The step from one angle to the next, the shorter way round: -0.5 <= step < 0.5.
double shortStep(double from, double to) {
    const double step = to - from;
    // From 0.95 to 0.05 the plain step is -0.9; floor(-0.4) is -1, so the result is +0.1.
    return step - std::floor(step + 0.5);
}

constexpr double kLeastTurn = 0.5; // periods
constexpr double kClearSlope = 0.5;

} // namespace

std::vector<double> unwrapTurns(std::span<const double> turns) {
    std::vector<double> out;
    out.reserve(turns.size());
    for (std::size_t i = 0; i < turns.size(); ++i) {
        // The step is taken between the wrapped inputs and added to the continuous sum, which
        // starts at the first angle and not at zero.
        out.push_back(i == 0 ? turns[0] : out.back() + shortStep(turns[i - 1], turns[i]));
    }
    return out;
}

std::vector<Stretch> cutByTravel(std::span<const double> travel, double stretchPeriods) {
    std::vector<Stretch> stretches;
    std::size_t begin = 0;
    double low = 0.0;
    double high = 0.0;
    for (std::size_t i = 0; i < travel.size(); ++i) {
        // The range starts afresh at the first record of each stretch.
        if (i == begin) {
            low = high = travel[i];
        }
        low = std::min(low, travel[i]);
        high = std::max(high, travel[i]);
        if (high - low >= stretchPeriods) {
            // The record that completes the span belongs to this stretch, and the next one starts
            // after it, so no record is counted twice.
            stretches.push_back({begin, i + 1, high - low});
            begin = i + 1;
        }
    }
    if (begin < travel.size()) {
        const auto [lo, hi] =
            std::minmax_element(travel.begin() + static_cast<std::ptrdiff_t>(begin), travel.end());
        const double rest = *hi - *lo;
        // Travel 0, 0.8, 1.6, 2.4, 3.2 with a span of 2 closes [0, 4) at 2.4; the last record
        // alone has range 0 and joins it, giving [0, 5) and 3.2 periods.
        if (rest < 1.0 && !stretches.empty()) {
            Stretch& last = stretches.back();
            const auto [a, b] =
                std::minmax_element(travel.begin() + static_cast<std::ptrdiff_t>(last.begin), travel.end());
            last.end = travel.size();
            // The range is measured again over the joined records, because the two ranges may
            // overlap and cannot simply be added.
            last.periods = *b - *a;
        } else {
            stretches.push_back({begin, travel.size(), rest});
        }
    }
    return stretches;
}

std::optional<bool> runsAgainst(std::span<const double> reference, std::span<const double> turning) {
    const std::size_t n = std::min(reference.size(), turning.size());
    if (n < 3) {
        return std::nullopt;
    }
    double meanR = 0.0;
    double meanT = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        meanR += reference[i];
        meanT += turning[i];
    }
    meanR /= static_cast<double>(n);
    meanT /= static_cast<double>(n);
    double covariance = 0.0;
    double variance = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        covariance += (reference[i] - meanR) * (turning[i] - meanT);
        variance += (turning[i] - meanT) * (turning[i] - meanT);
    }
    const auto [lo, hi] =
        std::minmax_element(turning.begin(), turning.begin() + static_cast<std::ptrdiff_t>(n));
    if (*hi - *lo < kLeastTurn || !(variance > 0.0)) {
        return std::nullopt;
    }
    // Least-squares slope of reference over turning. The means are taken out, so the two may start
    // at different positions.
    const double slope = covariance / variance;
    if (slope <= -kClearSlope) {
        return true;
    }
    if (slope >= kClearSlope) {
        return false;
    }
    return std::nullopt;
}

} // namespace orvex::alignment
