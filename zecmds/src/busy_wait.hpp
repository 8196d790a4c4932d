// A blocking wait on the monotonic millisecond clock.
#pragma once

#include <cstdint>

namespace zecmds {

// Returns once at least `ms` milliseconds have passed (at once for 0 or less); may sleep.
void BusyWait(int32_t ms);

} // namespace zecmds
