// How many signal periods a run of records covers, from the processed angle unwrapped record by
// record. The angle steps by less than half a period between records at any speed the stream can
// follow, so a dropped record or noise on one channel does not lose or add a period, as counting
// zero crossings of a channel would.
#pragma once

#include <cstddef>
#include <span>

namespace orvex::alignment {

struct Coverage {
    double periods = 0.0;  // range of the unwrapped angle over all records, in periods
    int wholePeriods = 0;  // whole periods the newest records cover (0: less than one)
    std::size_t first = 0; // the oldest record of those newest whole periods
};

// `turns`: the angle of each record, oldest first, as a fraction of a period (0 <= turns < 1).
Coverage coverageOf(std::span<const double> turns);

} // namespace orvex::alignment
