// The system calls (and the clock) the POSIX serial port uses, gathered in one replaceable table so that
// tests can inject interruptions, short transfers and failures without hardware.
#pragma once

#include <chrono>
#include <cstddef>
#include <poll.h>
#include <sys/types.h>
#include <termios.h>

namespace zecmds::os {

struct SystemCalls {
    int (*open)(const char* path, int flags);
    int (*close)(int fd);
    ssize_t (*read)(int fd, void* buffer, std::size_t count);
    ssize_t (*write)(int fd, const void* buffer, std::size_t count);
    int (*poll)(pollfd* fds, nfds_t count, int timeoutMs);
    int (*ioctl)(int fd, unsigned long request, void* argument);
    int (*tcgetattr)(int fd, termios* attributes);
    int (*tcsetattr)(int fd, int when, const termios* attributes);
    int (*tcflush)(int fd, int queue);
    int (*flock)(int fd, int operation);
    // The monotonic clock the read and write time-outs are measured on.
    std::chrono::steady_clock::time_point (*now)();
};

// The table every serial port uses; starts as the real system calls.
SystemCalls& systemCalls();

// The real system calls, for restoring the table and for wrappers that delegate to them.
const SystemCalls& realSystemCalls();

} // namespace zecmds::os
