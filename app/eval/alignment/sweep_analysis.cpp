/*
 * Sorts records into signal periods by position and compares the mean signal of those periods. One
 * pass fills the per-period sums, the overall total and the travel limits; the extremes are then
 * picked from the finished sums.
 */
#include "eval/alignment/sweep_analysis.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace orvex::alignment {

namespace {

// Sums for one period. An entry is created when its first record arrives, so count is at least 1
// whenever a mean is taken.
struct PeriodSum {
    double signal = 0.0;
    double position = 0.0;
    int count = 0;
};

int64_t periodOf(int32_t position) {
    // Floor keeps negative positions apart: -1 falls in period -1, where integer division would
    // put it in period 0 with +1.
    return static_cast<int64_t>(std::floor(static_cast<double>(position) / kCountsPerPeriod));
}

} // namespace

SweepMeasurement analyseSweep(std::span<const StrengthRecord> records) {
    SweepMeasurement m;
    if (records.empty()) {
        return m;
    }
    std::map<int64_t, PeriodSum> periods;
    double total = 0.0;
    m.travelFrom = records.front().position;
    m.travelTo = records.front().position;
    for (const StrengthRecord& r : records) {
        const double signal = std::hypot(adReading(r.xAD), adReading(r.yAD));
        total += signal;
        PeriodSum& sum = periods[periodOf(r.position)];
        sum.signal += signal;
        sum.position += r.position;
        ++sum.count;
        m.travelFrom = std::min(m.travelFrom, r.position);
        m.travelTo = std::max(m.travelTo, r.position);
    }
    const auto meanOf = [](const auto& entry) { return entry.second.signal / entry.second.count; };
    const auto byMean = [&](const auto& a, const auto& b) { return meanOf(a) < meanOf(b); };
    const auto [weakest, strongest] = std::minmax_element(periods.begin(), periods.end(), byMean);
    m.valid = true;
    m.records = records.size();
    m.periods = static_cast<int>(periods.size());
    m.minimum = percentOfFullScale(meanOf(*weakest));
    m.maximum = percentOfFullScale(meanOf(*strongest));
    // Weighted by record, so a period where the scale lingered counts for more than in a mean of
    // period means.
    m.mean = percentOfFullScale(total / static_cast<double>(records.size()));
    m.minimumAt = static_cast<int32_t>(std::lround(weakest->second.position / weakest->second.count));
    return m;
}

} // namespace orvex::alignment
