/*
 * Finds a thread of this process by name and reads the CPU time it has used. The id from
 * findThread is the one threadCpuSeconds expects, and both work from the text files that Linux
 * keeps for each thread.
 */
#include "thread_cpu.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace orvex::bench {

std::optional<int> findThread(const std::string& name) {
    std::error_code error;
    // With the error code passed in, a directory that cannot be opened yields an empty range, and
    // the function returns nothing.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(entry.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line == name) {
            return std::stoi(entry.path().filename().string());
        }
    }
    return std::nullopt;
}

std::optional<double> threadCpuSeconds(int threadId) {
    std::ifstream stat("/proc/self/task/" + std::to_string(threadId) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) {
        return std::nullopt;
    }
    // Fields after the name (which may hold spaces) start after the last ')': state is field 3,
    // utime and stime are fields 14 and 15.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0;
    unsigned long long stime = 0;
    // The +2 above skips the bracket and the space after it, so the first word read is field 3 and
    // the count starts there.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14) {
            utime = std::stoull(field);
        } else if (index == 15) {
            stime = std::stoull(field);
        }
    }
    // Both fields are in clock ticks: at 100 ticks a second, 150 + 50 ticks give 2.0 seconds.
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

} // namespace orvex::bench
