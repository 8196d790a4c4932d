// CPU time of one thread of this process, found by its name (Linux: /proc/self/task).
#pragma once

#include <optional>
#include <string>

namespace orvex::bench {

// The system's id of the first thread of this process called `name` (at most 15 characters).
std::optional<int> findThread(const std::string& name);

// User plus system CPU seconds the thread has used so far; nothing when it has ended.
std::optional<double> threadCpuSeconds(int threadId);

} // namespace orvex::bench
