// Signal quality over time: the runs of records whose signal lies at or below a level, counted, the
// longest and the total time. A run lasts from its first record to the first record above the level
// again, so a dip that one record catches lasts one record interval.
#pragma once

#include "eval/alignment/measurement_verdict.h"

#include <optional>
#include <span>

namespace orvex::alignment {

// One record's signal and where it was taken.
struct LevelPoint {
    double seconds = 0.0;
    double percent = 0.0; // the A/D vector's length, % of full scale
    std::optional<int32_t> positionCounts;
};

// `points` oldest first.
Dropouts findDropouts(std::span<const LevelPoint> points, double levelPercent);

} // namespace orvex::alignment
