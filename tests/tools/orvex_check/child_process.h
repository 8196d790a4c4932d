// A program run as its own process with its output in files, ended within a deadline.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace process_test {

class ChildProcess {
public:
    // Starts `argv` (argv[0] the program's path) with stdout and stderr into the two files.
    ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& out,
                 const std::filesystem::path& err);
    // A process still running is killed and reaped.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // The exit status once the process ended by itself within `deadline`; none when it was killed
    // by a signal or had to be killed at the deadline.
    std::optional<int> waitForExit(std::chrono::milliseconds deadline);
    void signal(int number) const;

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

std::string readFile(const std::filesystem::path& path);

// Waits until `condition` holds, polling; false when the deadline passed first.
template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        ::usleep(10'000);
    }
    return true;
}

} // namespace process_test
