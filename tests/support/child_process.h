// A command run as its own process, as a script or a technician runs it, with its standard output
// and error going to one file.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace orvex::test {

class ChildProcess {
public:
    ChildProcess(const std::string& command, const std::vector<std::string>& args,
                 const std::filesystem::path& output);
    // As above, with standard error into a file of its own (for programs whose output is read).
    ChildProcess(const std::string& command, const std::vector<std::string>& args,
                 const std::filesystem::path& output, const std::filesystem::path& errors);
    // A process still running is killed: no test leaves one behind.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void signal(int number) const;
    // The exit status, or -1 when it did not end normally.
    int wait();
    // As wait(), but a process still running after `limit` is killed: then nothing.
    std::optional<int> waitFor(std::chrono::milliseconds limit);

private:
    pid_t pid_ = -1;
};

// Polls `condition` every 10 ms until it holds; false when `limit` passed first.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);

// What a file holds (a process's output), or nothing when it cannot be read.
std::string fileText(const std::filesystem::path& file);

} // namespace orvex::test
