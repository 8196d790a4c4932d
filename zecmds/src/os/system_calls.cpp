/*
 * Wraps the real system calls and the steady clock in a constant table, and hands out a changeable
 * copy of it by reference for the port code to call through.
 */
#include "os/system_calls.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zecmds::os {
namespace {

// Entries match the struct's members by position. tcflush and flock have the same type, so
// swapping those two would still compile.
const SystemCalls kReal{
    [](const char* path, int flags) { return ::open(path, flags); },
    [](int fd) { return ::close(fd); },
    [](int fd, void* buffer, std::size_t count) { return ::read(fd, buffer, count); },
    [](int fd, const void* buffer, std::size_t count) { return ::write(fd, buffer, count); },
    [](pollfd* fds, nfds_t count, int timeoutMs) { return ::poll(fds, count, timeoutMs); },
    [](int fd, unsigned long request, void* argument) { return ::ioctl(fd, request, argument); },
    [](int fd, termios* attributes) { return ::tcgetattr(fd, attributes); },
    [](int fd, int when, const termios* attributes) { return ::tcsetattr(fd, when, attributes); },
    [](int fd, int queue) { return ::tcflush(fd, queue); },
    [](int fd, int operation) { return ::flock(fd, operation); },
    [] { return std::chrono::steady_clock::now(); },
};

// A copy, so replacing entries here leaves kReal intact for restoring.
SystemCalls gInUse = kReal;

} // namespace

SystemCalls& systemCalls() {
    return gInUse;
}

const SystemCalls& realSystemCalls() {
    return kReal;
}

} // namespace zecmds::os
