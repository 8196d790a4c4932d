// The output frequency codes each electronics type takes: the choices the program's frequency
// dialog offers for it. A ZE70c has no output frequency for codes 7 and 8.
#pragma once

#include "ze70_registers.hpp"

#include <string>

namespace orvex::check {

bool frequencyCodeSettable(ze70::ElectronicsType type, int code);
// "1 to 6" or "1 to 8", for the message that refuses a code.
std::string settableFrequencyCodes(ze70::ElectronicsType type);

} // namespace orvex::check
