/*
 * Runs a program with its output sent to files and collects its exit status, by blocking or with a
 * time limit. pid_ carries the state: it becomes -1 when the start fails or the exit has been
 * collected, and the destructor kills and reaps only while it is positive.
 */
#include "support/child_process.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace orvex::test {

namespace {

// A child ended by a signal has no exit code and gives -1, which no normal exit (0 to 255) can.
int exitStatus(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

ChildProcess::ChildProcess(const std::string& command, const std::vector<std::string>& args,
                           const std::filesystem::path& output)
    : ChildProcess(command, args, output, {}) {}

ChildProcess::ChildProcess(const std::string& command, const std::vector<std::string>& args,
                           const std::filesystem::path& output, const std::filesystem::path& errors) {
    // Owns the strings that argv points into, and must neither grow nor go away before the spawn.
    std::vector<std::string> all{command};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (errors.empty()) {
        // The actions run in the order they were added, so descriptor 1 is already the output file
        // when 2 is made a copy of it.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    // The error comes back as the return value, and the command is taken as a path, without a
    // search through PATH.
    const int error = posix_spawn(&pid_, command.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        pid_ = -1;
    }
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        // Reaps the killed child, which would otherwise stay as a zombie.
        wait();
    }
}

void ChildProcess::signal(int number) const {
    ::kill(pid_, number);
}

int ChildProcess::wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return exitStatus(status);
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // With WNOHANG, 0 means that the child is still running.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            wait();
            // No value means the limit passed and the child was killed here; a child that a signal
            // ended earlier gives -1.
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    return exitStatus(status);
}

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace orvex::test
