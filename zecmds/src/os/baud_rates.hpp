// The line speeds the terminal interface offers, as baud rates and termios speed codes.
#pragma once

#include <cstdint>
#include <optional>
#include <termios.h>

namespace zecmds::os {

std::optional<speed_t> speedCodeOf(uint32_t baudRate);
std::optional<uint32_t> baudRateOf(speed_t speedCode);

// The highest rate speedCodeOf accepts.
uint32_t maxBaudRate();

} // namespace zecmds::os
