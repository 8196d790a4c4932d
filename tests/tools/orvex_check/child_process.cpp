/*
 * Spawns a program with its output sent to files, then polls for its end and reaps it once, by
 * `waitForExit` or else by the destructor; `pid_` and `reaped_` tell them which is still due.
 */
#include "child_process.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace process_test {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& out,
                           const std::filesystem::path& err) {
    // `posix_spawn` takes non-const `char*`, so the pointers go into this copy, which must stay
    // unchanged until the spawn.
    std::vector<std::string> copy = argv;
    std::vector<char*> pointers;
    for (auto& a : copy) {
        pointers.push_back(a.data());
    }
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    // On failure `pid_` stays -1, so `started()` is false and the other methods do nothing.
    if (posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ) == 0) {
        pid_ = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    if (started() && !reaped_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds deadline) {
    if (!started() || reaped_) {
        return std::nullopt;
    }
    int status = 0;
    // WNOHANG yields 0 while the child runs; the call that returns `pid_` has also reaped it.
    const bool ended = waitUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, deadline);
    if (!ended) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
        return std::nullopt;
    }
    reaped_ = true;
    return WIFEXITED(status) ? std::optional(WEXITSTATUS(status)) : std::nullopt;
}

void ChildProcess::signal(int number) const {
    // Once reaped, the pid may belong to another process.
    if (started() && !reaped_) {
        ::kill(pid_, number);
    }
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace process_test
