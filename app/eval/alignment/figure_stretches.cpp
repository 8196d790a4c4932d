/*
 * Judges the shape of the x/y figure piece by piece. The records above the red level are picked
 * out, their register angles unwrapped into a continuous travel, and that travel cut into
 * stretches. A stretch of at least one period gets an ellipse fit, whose centre then serves to
 * find the direction of the raw pair. The stretches refer to positions in the filtered list, not
 * in the records, so each access goes through that list.
 */
#include "eval/alignment/figure_stretches.h"

#include "eval/alignment/ellipse_fit.h"
#include "eval/alignment/signal_levels.h"
#include "eval/alignment/stretches.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvex::alignment {

namespace {

Point pointOf(const link::EncoderSample& r) {
    return {static_cast<double>(adReading(r.xAD)), static_cast<double>(adReading(r.yAD))};
}

// Converts a fit from A/D units to percent of full scale. The radius extremes come from the
// records' own magnitudes, not from the ellipse.
SignalMeasurement valuesOf(const Ellipse& e, std::span<const link::EncoderSample> all,
                           std::span<const std::size_t> used) {
    SignalMeasurement m;
    m.state = SignalState::Measured;
    m.records = used.size();
    m.amplitudeX = percentOfFullScale(e.amplitudeX);
    m.amplitudeY = percentOfFullScale(e.amplitudeY);
    m.amplitudeRatio = e.amplitudeX / e.amplitudeY;
    m.offsetX = percentOfFullScale(e.centreX);
    m.offsetY = percentOfFullScale(e.centreY);
    m.phaseError = e.phaseErrorDegrees;
    // Both start at the opposite end of the 12-bit range, so the first record replaces them.
    int low = 4095;
    int high = 0;
    for (const std::size_t i : used) {
        // The magnitude sits in the upper 12 bits of the word; it is shifted back up below because
        // processedRadius takes the register's layout.
        const int mag = (all[i].mag >> 4) & 0xFFF;
        low = std::min(low, mag);
        high = std::max(high, mag);
    }
    m.radiusMin = percentOfFullScale(processedRadius(static_cast<uint16_t>(low << 4)));
    m.radiusMax = percentOfFullScale(processedRadius(static_cast<uint16_t>(high << 4)));
    return m;
}

} // namespace

double pairTurns(double x, double y, double centreX, double centreY) {
    double turns = std::atan2(y - centreY, x - centreX) / (2.0 * std::numbers::pi);
    // Moves atan2's negative half up by one turn: a point straight below the centre gives -0.25
    // and becomes 0.75.
    return turns - std::floor(turns);
}

FigureAnalysis analyseFigure(std::span<const link::EncoderSample> records) {
    FigureAnalysis a;
    // The records with a signal: below the red level the angle and the pair are noise.
    std::vector<std::size_t> kept;
    kept.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (vectorPercent(records[i].xAD, records[i].yAD) > kRedLevelPercent) {
            kept.push_back(i);
        }
    }
    // turns, travel and kept run in parallel: entry n of each belongs to the same record.
    std::vector<double> turns(kept.size());
    std::transform(kept.begin(), kept.end(), turns.begin(),
                   [&](std::size_t i) { return angleTurns(records[i].angle); });
    const std::vector<double> travel = unwrapTurns(turns);
    if (!travel.empty()) {
        const auto [lo, hi] = std::minmax_element(travel.begin(), travel.end());
        a.periods = *hi - *lo;
    }
    bool sawNormal = false;
    std::vector<Point> points;
    std::vector<double> pair;
    for (const Stretch& s : cutByTravel(travel)) {
        // The stretch's bounds index travel, and therefore kept; the span holds the record
        // numbers.
        const std::span<const std::size_t> used(kept.data() + s.begin, s.end - s.begin);
        FigureStretch f;
        f.fromSeconds = records[used.front()].t;
        f.toSeconds = records[used.back()].t;
        f.records = used.size();
        f.periods = s.periods;
        // Less than one period shows only an arc, too little to fit, so the stretch is reported as
        // still.
        if (s.periods >= 1.0) {
            points.resize(used.size());
            std::transform(used.begin(), used.end(), points.begin(),
                           [&](std::size_t i) { return pointOf(records[i]); });
            if (const auto ellipse = fitEllipse(points)) {
                f.fitted = true;
                f.values = valuesOf(*ellipse, records, used);
                f.values.periods = s.periods;
                f.values.wholePeriods = static_cast<int>(std::floor(s.periods));
                pair.resize(points.size());
                std::transform(points.begin(), points.end(), pair.begin(), [&](const Point& p) {
                    return pairTurns(p.x, p.y, ellipse->centreX, ellipse->centreY);
                });
                const std::vector<double> pairTravel = unwrapTurns(pair);
                const auto against =
                    runsAgainst(std::span(travel).subspan(s.begin, s.end - s.begin), pairTravel);
                // An undecided direction equals neither true nor false and changes nothing. Only
                // the first stretch that runs against the register sets the place.
                if (against == true && a.reversed != true) {
                    a.reversed = true;
                    a.reversedAt = Where{f.fromSeconds, std::nullopt, std::nullopt};
                }
                sawNormal = sawNormal || against == false;
            } else {
                f.values.state = SignalState::NoEllipse;
            }
        } else {
            f.values.state = SignalState::Still;
        }
        f.values.periods = s.periods;
        a.stretches.push_back(f);
    }
    // Until here reversed is either true or empty, so one contrary stretch outweighs all normal
    // ones.
    if (!a.reversed && sawNormal) {
        a.reversed = false;
    }
    return a;
}

} // namespace orvex::alignment
