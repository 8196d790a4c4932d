// Limits as text lines, for a profile file kept by someone else: two lines per kind of quantity,
//   phase_error.pass = -2 2
//   phase_error.warn = -5 5
// (low and high limit; 1e9 stands for no upper limit), in any order; '#' starts a comment, blank
// lines are ignored. Keys missing from the text keep the limits the parse starts from.
#pragma once

#include "eval/alignment/tolerance.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvex::alignment {

// The key of a kind of quantity: "amplitude", "amplitude_ratio", "offset", "phase_error",
// "radius_min", "radius_max", "signal_min", "signal_max".
std::string_view limitKey(Quantity quantity);
// The key of a whole measurement's limit: "line_errors", "dropouts_red", "dropouts_yellow",
// "records_received", "figure_periods", "travel_periods".
std::string_view limitKey(WholeLimit limit);

// Every key's two lines, in the order above, each ending in '\n'; numbers read back exactly.
std::string limitsToText(const Limits& limits);

struct LimitsParse {
    Limits limits;                   // `start` with every well-formed line applied
    std::vector<std::string> errors; // one per line that could not be used: "line N: ..."
};

// Reads `text` over `start`. A line with an unknown key, a value that is not two numbers, or a low
// limit above the high one is reported and skipped; so is a warn interval that does not hold the
// pass interval (checked once all lines are read, and then the kind's defaults from `start` stay).
LimitsParse limitsFromText(std::string_view text, const Limits& start = defaultLimits());

} // namespace orvex::alignment
