// The sent log as CSV, one line per item sent (the --sent-log file of the ze70sim command).
#pragma once

#include "ze70sim/simulator.hpp"

#include <string>

namespace ze70sim {

// The header line, without the line end.
std::string sentLogCsvHeader();
// One item, without the line end.
std::string sentLogCsvLine(const SentItem& item);

} // namespace ze70sim
