/*
 * Reduces a batch of records to one measurement in three steps: the angles decide which newest
 * records span whole periods, an ellipse fitted to their raw channel pairs gives amplitudes,
 * offsets and phase, and their magnitudes give the radius range. Each early return leaves the
 * later fields at their defaults, so state must be read first.
 */
#include "eval/alignment/signal_analysis.h"

#include "eval/alignment/ellipse_fit.h"
#include "eval/alignment/period_coverage.h"

#include <algorithm>
#include <vector>

namespace orvex::alignment {

SignalMeasurement analyseSignal(std::span<const EncoderRecord> records) {
    SignalMeasurement m;
    std::vector<double> turns(records.size());
    std::transform(records.begin(), records.end(), turns.begin(),
                   [](const EncoderRecord& r) { return angleTurns(r.angle); });
    const Coverage coverage = coverageOf(turns);
    m.periods = coverage.periods;
    m.wholePeriods = coverage.wholePeriods;
    // An empty batch also ends here, since its coverage is zero.
    if (coverage.wholePeriods < 1) {
        m.state = SignalState::Still;
        return m;
    }
    // Older records are left out so that no part of the figure weighs more through an incomplete
    // turn.
    const auto used = records.subspan(coverage.first);
    m.records = used.size();

    std::vector<Point> points(used.size());
    std::transform(used.begin(), used.end(), points.begin(), [](const EncoderRecord& r) {
        return Point{static_cast<double>(adReading(r.xAD)), static_cast<double>(adReading(r.yAD))};
    });
    const auto ellipse = fitEllipse(points);
    if (!ellipse) {
        m.state = SignalState::NoEllipse;
        return m;
    }
    m.state = SignalState::Measured;
    m.amplitudeX = percentOfFullScale(ellipse->amplitudeX);
    m.amplitudeY = percentOfFullScale(ellipse->amplitudeY);
    m.amplitudeRatio = ellipse->amplitudeX / ellipse->amplitudeY;
    m.offsetX = percentOfFullScale(ellipse->centreX);
    m.offsetY = percentOfFullScale(ellipse->centreY);
    m.phaseError = ellipse->phaseErrorDegrees;

    // At least one record is in use here, so both iterators can be dereferenced. The shift matches
    // processedRadius, which ignores the low four bits.
    const auto [low, high] =
        std::minmax_element(used.begin(), used.end(), [](const EncoderRecord& a, const EncoderRecord& b) {
            return (a.mag >> 4) < (b.mag >> 4);
        });
    m.radiusMin = percentOfFullScale(processedRadius(low->mag));
    m.radiusMax = percentOfFullScale(processedRadius(high->mag));
    return m;
}

} // namespace orvex::alignment
