#include "eval/alignment/period_coverage.h"

#include <algorithm>
#include <cmath>

namespace orvex::alignment {

namespace {

// The step from one angle to the next, taken as the shorter way round: -0.5 <= step < 0.5.
double shortStep(double from, double to) {
    const double step = to - from;
    return step - std::floor(step + 0.5);
}

} // namespace

Coverage coverageOf(std::span<const double> turns) {
    Coverage coverage;
    if (turns.empty()) {
        return coverage;
    }
    // Walk from the newest record back, so that the whole periods found are the newest ones.
    double unwrapped = 0.0;
    double low = 0.0;
    double high = 0.0;
    for (std::size_t i = turns.size() - 1; i > 0; --i) {
        unwrapped += shortStep(turns[i], turns[i - 1]);
        low = std::min(low, unwrapped);
        high = std::max(high, unwrapped);
    }
    coverage.periods = high - low;
    coverage.wholePeriods = static_cast<int>(std::floor(coverage.periods));
    if (coverage.wholePeriods < 1) {
        return coverage;
    }
    // Second pass: the oldest record that still lies within the newest whole periods.
    unwrapped = 0.0;
    low = 0.0;
    high = 0.0;
    coverage.first = turns.size() - 1;
    for (std::size_t i = turns.size() - 1; i > 0; --i) {
        unwrapped += shortStep(turns[i], turns[i - 1]);
        low = std::min(low, unwrapped);
        high = std::max(high, unwrapped);
        if (high - low > coverage.wholePeriods) {
            break;
        }
        coverage.first = i - 1;
    }
    return coverage;
}

} // namespace orvex::alignment
