// The signal-strength capture stretch by stretch along the travel: each stretch's weakest and
// strongest record (a dip over a dirty spot is one or a few records: a mean would hide it), and the
// direction the raw pair turns against the position counter.
#pragma once

#include "eval/alignment/measurement_verdict.h"

#include <optional>
#include <span>
#include <vector>

namespace orvex::alignment {

struct SweepAnalysis {
    std::vector<SweepStretch> stretches;
    double periods = 0.0; // travel covered: highest less lowest position, in periods
    int32_t fromCounts = 0;
    int32_t toCounts = 0;
    std::optional<bool> reversed; // as FigureAnalysis::reversed, against the counter
    std::optional<Where> reversedAt;
    // The counter's first move of half a period or more from where the sweep began: +1 up, -1 down.
    std::optional<int> firstMove;
    std::optional<Where> firstMoveAt;
};

// `records` oldest first.
SweepAnalysis analyseSweepStretches(std::span<const link::StrengthSample> records);

} // namespace orvex::alignment
