// The signal along the travel: from the signal-strength records of a sweep, the weakest, strongest
// and mean signal and where the weakest lies. The signal is the A/D vector's length, averaged over
// each signal period the sweep passes, so that noise and the figure's own ripple within a period
// (an offset or a mismatch) do not pass for a weak spot of the scale.
#pragma once

#include "eval/alignment/records.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace orvex::alignment {

struct SweepMeasurement {
    bool valid = false; // false without records
    std::size_t records = 0;
    int periods = 0;        // signal periods that hold records
    double minimum = 0.0;   // % of full scale: the weakest period's mean
    double maximum = 0.0;   // % of full scale: the strongest period's mean
    double mean = 0.0;      // % of full scale: over all records
    int32_t minimumAt = 0;  // counts: the mean position of the weakest period's records
    int32_t travelFrom = 0; // counts: the lowest and highest position of the sweep
    int32_t travelTo = 0;
};

// `records` in any order; positions in counts (4096 a signal period).
SweepMeasurement analyseSweep(std::span<const StrengthRecord> records);

} // namespace orvex::alignment
