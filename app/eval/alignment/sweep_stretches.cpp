/*
 * Judges a sweep in two ways over the same stretches of travel: the weakest and strongest single
 * record, and whether the raw pair turns against the counter. The counter supplies the travel, so
 * stretches are cut even where the signal is too weak for an angle. Each stretch gives its own
 * direction or none, and the results are merged into one answer for the sweep.
 */
#include "eval/alignment/sweep_stretches.h"

#include "eval/alignment/ellipse_fit.h"
#include "eval/alignment/figure_stretches.h"
#include "eval/alignment/signal_levels.h"
#include "eval/alignment/stretches.h"

#include <algorithm>
#include <cmath>

namespace orvex::alignment {

namespace {

// Slower than this the raw pair turns by less than half a period from record to record, so its
// angle can be followed; faster, it cannot tell a direction.
constexpr double kFollowablePeriodsPerRecord = 0.2;
// A move this large is deliberate: more than vibration or a hand's tremor at the start.
constexpr double kFirstMovePeriods = 0.5;

double periodsOf(int32_t counts) {
    return static_cast<double>(counts) / kCountsPerPeriod;
}

// Whether the raw pair of `records` turns against their counter; none where it cannot tell.
std::optional<bool> pairAgainstCounter(std::span<const link::StrengthSample> records) {
    // Close to zero length the angle of the pair is mostly noise, so records at or below the red
    // level are dropped before any angle is taken.
    std::vector<const link::StrengthSample*> kept;
    for (const auto& r : records) {
        if (vectorPercent(r.xAD, r.yAD) > kRedLevelPercent) {
            kept.push_back(&r);
        }
    }
    if (kept.size() < 8) {
        return std::nullopt;
    }
    std::vector<double> steps;
    // Steps run between kept neighbours, so a gap left by dropped records counts as one larger
    // step.
    for (std::size_t i = 1; i < kept.size(); ++i) {
        steps.push_back(std::abs(periodsOf(kept[i]->position - kept[i - 1]->position)));
    }
    // The median is used so that a few large gaps do not rule out a stretch that is otherwise slow
    // enough. With 8 records there are 7 steps, and the middle one is index 3.
    const auto middle = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    // The limit of 0.2 periods is about 819 counts per record.
    if (*middle > kFollowablePeriodsPerRecord) {
        return std::nullopt;
    }
    std::vector<Point> points;
    for (const auto* r : kept) {
        points.push_back({static_cast<double>(adReading(r->xAD)), static_cast<double>(adReading(r->yAD))});
    }
    // The fitted centre is needed because a channel offset shifts the figure, and angles taken
    // about zero would then turn unevenly or not go round at all.
    const auto ellipse = fitEllipse(points);
    if (!ellipse) {
        return std::nullopt;
    }
    std::vector<double> counter;
    std::vector<double> pair;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        counter.push_back(periodsOf(kept[i]->position));
        pair.push_back(pairTurns(points[i].x, points[i].y, ellipse->centreX, ellipse->centreY));
    }
    // Counter and pair are built from the same kept records, so equal indices belong together, as
    // runsAgainst requires.
    return runsAgainst(counter, unwrapTurns(pair));
}

} // namespace

SweepAnalysis analyseSweepStretches(std::span<const link::StrengthSample> records) {
    SweepAnalysis a;
    if (records.empty()) {
        return a;
    }
    std::vector<double> travel(records.size());
    std::transform(records.begin(), records.end(), travel.begin(),
                   [](const link::StrengthSample& r) { return periodsOf(r.position); });
    const auto [lowest, highest] = std::minmax_element(
        records.begin(), records.end(), [](const auto& x, const auto& y) { return x.position < y.position; });
    a.fromCounts = lowest->position;
    a.toCounts = highest->position;
    // Each end is converted before subtracting, so a sweep across most of the counter's range
    // cannot overflow 32 bits.
    a.periods = periodsOf(a.toCounts) - periodsOf(a.fromCounts);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Measured from the first record, not from the previous one, so a slow start adds up until
        // it reaches half a period.
        const double moved = travel[i] - travel[0];
        if (std::abs(moved) >= kFirstMovePeriods) {
            a.firstMove = moved > 0.0 ? 1 : -1;
            a.firstMoveAt = Where{records[i].t, records[i].position, std::nullopt};
            break;
        }
    }
    bool sawNormal = false;
    for (const Stretch& s : cutByTravel(travel)) {
        const auto part = records.subspan(s.begin, s.end - s.begin);
        SweepStretch stretch;
        stretch.fromSeconds = part.front().t;
        stretch.toSeconds = part.back().t;
        stretch.fromCounts = part.front().position;
        stretch.toCounts = part.front().position;
        // Start values outside the possible range: a vector length is never negative and stays
        // below about 142 % of full scale, so the first record replaces both.
        stretch.minimum = 1e300;
        stretch.maximum = -1.0;
        for (const auto& r : part) {
            const double signal = vectorPercent(r.xAD, r.yAD);
            stretch.fromCounts = std::min(stretch.fromCounts, r.position);
            stretch.toCounts = std::max(stretch.toCounts, r.position);
            // The strict comparison keeps the earliest of equally weak records.
            if (signal < stretch.minimum) {
                stretch.minimum = signal;
                stretch.minimumAt = Where{r.t, r.position, std::nullopt};
            }
            stretch.maximum = std::max(stretch.maximum, signal);
        }
        const auto against = pairAgainstCounter(part);
        // An undecided stretch compares unequal to true and changes nothing. Once reversed is set,
        // later stretches leave reversedAt alone, so it marks the first reversed stretch.
        if (against == true && a.reversed != true) {
            a.reversed = true;
            a.reversedAt = Where{stretch.fromSeconds, stretch.fromCounts, std::nullopt};
        }
        sawNormal = sawNormal || against == false;
        a.stretches.push_back(stretch);
    }
    // False needs at least one stretch that clearly ran with the counter and none against it; if
    // no stretch could tell, reversed stays empty.
    if (!a.reversed && sawNormal) {
        a.reversed = false;
    }
    return a;
}

} // namespace orvex::alignment
