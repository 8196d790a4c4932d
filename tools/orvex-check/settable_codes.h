// The output frequency codes each electronics type takes: the choices the program's frequency
// dialog offers for it. A ZE70c has no output frequency for codes 7 and 8.
#pragma once

#include <string>

namespace orvex::check {

// `type` 0 ZE70c, 1 ZE70x.
bool frequencyCodeSettable(int type, int code);
// "1 to 6" or "1 to 8", for the message that refuses a code.
std::string settableFrequencyCodes(int type);

} // namespace orvex::check
