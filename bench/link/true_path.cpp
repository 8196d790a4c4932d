/*
 * Computes where the simulated scale stood at each record and matches drawn positions to those
 * records. The record clock turns a record number into model time, trueCounts turns that time into
 * counts, and checkPositions walks the samples in drawing order while moving forward through the
 * records.
 */
#include "true_path.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace orvex::bench {

namespace {
constexpr long kLongestInTransit = 400; // records between making one and drawing it, at most
constexpr long kLookBack = 20;
} // namespace

int32_t trueCounts(const ze70sim::MotionConfig& motion, double seconds) {
    double periods = motion.start;
    if (motion.kind == ze70sim::MotionKind::Sine) {
        periods += motion.amplitude * std::sin(2.0 * std::numbers::pi * seconds / motion.cycleSeconds);
    } else if (motion.kind == ze70sim::MotionKind::Constant) {
        periods += motion.velocity * seconds;
    }
    const double whole = std::floor(periods);
    // Taking the floor first keeps the steps from 0 to 4095 below zero too: -1/4096 periods gives
    // whole -1 and steps 4095, so -4096 + 4095 = -1. The cap matters when a tiny negative value
    // rounds to a full period, which would give step 4096.
    const double steps = std::min(std::floor((periods - whole) * 4096.0), 4095.0);
    return static_cast<int32_t>(whole) * 4096 + static_cast<int32_t>(steps);
}

PathCheck checkPositions(const std::vector<DrawnSample>& samples, const ze70sim::MotionConfig& motion,
                         const RecordClock& clock, int32_t tolerance) {
    const auto truth = [&](long k) {
        return trueCounts(motion, static_cast<double>(k) * clock.secondsPerRecord());
    };
    PathCheck check;
    long matched = -1;
    for (const DrawnSample& s : samples) {
        // Starting after the last match means no record is matched twice; a sample without a match
        // leaves this mark where it was.
        const long from = std::max(matched + 1, s.made - kLongestInTransit);
        bool found = false;
        for (long k = std::max(from, 0L); k <= s.made && !found; ++k) {
            if (std::abs(truth(k) - s.position) <= tolerance) {
                matched = k;
                found = true;
            }
        }
        if (found) {
            continue;
        }
        int32_t nearest = INT32_MAX;
        // Second search, up to 20 records behind the last match: a sample near an already matched
        // record is not counted as off, but it does not move the mark either.
        for (long k = std::max(matched - kLookBack, s.made - kLongestInTransit); k <= s.made; ++k) {
            nearest = std::min(nearest, std::abs(truth(std::max(k, 0L)) - s.position));
        }
        if (nearest > tolerance) {
            ++check.off;
            check.farthest = std::max(check.farthest, nearest);
        }
    }
    return check;
}

} // namespace orvex::bench
