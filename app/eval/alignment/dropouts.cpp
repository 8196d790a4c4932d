/*
 * Scans the records once, closing a run at the first record above the level and keeping the count,
 * the sum and the longest run as it goes.
 */
#include "eval/alignment/dropouts.h"

#include <algorithm>
#include <vector>

namespace orvex::alignment {

namespace {

// The usual time between records, for a run that lasts to the end of the records.
double typicalInterval(std::span<const LevelPoint> points) {
    if (points.size() < 2) {
        return 0.0;
    }
    std::vector<double> steps;
    steps.reserve(points.size() - 1);
    for (std::size_t i = 1; i < points.size(); ++i) {
        steps.push_back(points[i].seconds - points[i - 1].seconds);
    }
    // The median, so that one long gap does not stretch the estimate; with an even number of steps
    // it is the upper middle one, 3 of 1, 2, 3, 4.
    const auto middle = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    return std::max(*middle, 0.0);
}

} // namespace

Dropouts findDropouts(std::span<const LevelPoint> points, double levelPercent) {
    Dropouts d;
    d.levelPercent = levelPercent;
    std::size_t i = 0;
    while (i < points.size()) {
        // Not a number counts as no signal.
        if (points[i].percent > levelPercent) {
            ++i;
            continue;
        }
        const std::size_t first = i;
        while (i < points.size() && !(points[i].percent > levelPercent)) {
            ++i;
        }
        const double end =
            i < points.size() ? points[i].seconds : points[i - 1].seconds + typicalInterval(points);
        const double seconds = std::max(end - points[first].seconds, 0.0);
        ++d.count;
        d.totalSeconds += seconds;
        // Testing longestAt as well lets a first run of zero length set the place, so a count
        // above zero comes with one. Of equally long runs the earliest stays.
        if (!d.longestAt || seconds > d.longestSeconds) {
            d.longestSeconds = seconds;
            d.longestAt = Where{points[first].seconds, points[first].positionCounts, std::nullopt};
        }
    }
    return d;
}

} // namespace orvex::alignment
