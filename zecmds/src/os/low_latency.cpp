#include "os/low_latency.hpp"

#include "os/system_calls.hpp"

#include <sys/ioctl.h>

#if defined(__linux__)
#include <linux/serial.h>
#endif

namespace zecmds::os {

#if defined(__linux__)

namespace {
// The driver's flag word is a plain int.
constexpr int kLowLatency = static_cast<int>(ASYNC_LOW_LATENCY);
} // namespace

bool enableLowLatency(int fd) {
    auto& sys = systemCalls();
    serial_struct serial{};
    if (sys.ioctl(fd, TIOCGSERIAL, &serial) != 0 || (serial.flags & kLowLatency) != 0) {
        return false;
    }
    serial.flags |= kLowLatency;
    return sys.ioctl(fd, TIOCSSERIAL, &serial) == 0;
}

void restoreLatency(int fd) {
    auto& sys = systemCalls();
    // Read again rather than write back what open found: only the one flag is ours to undo.
    serial_struct serial{};
    if (sys.ioctl(fd, TIOCGSERIAL, &serial) != 0) {
        return;
    }
    serial.flags &= ~kLowLatency;
    sys.ioctl(fd, TIOCSSERIAL, &serial);
}

#else

bool enableLowLatency(int) {
    return false;
}

void restoreLatency(int) {}

#endif

} // namespace zecmds::os
