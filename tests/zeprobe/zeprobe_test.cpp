// zeprobe run as a process on COM3: the electronics found and their settings read, or the reason
// nothing was found, and an exit status scripts can rely on.
#include "port_test_support.h"
#include "ze70sim/simulator.hpp"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

using port_test::ConfigHome;
using port_test::HeldDevice;
namespace fs = std::filesystem;

constexpr auto kDeadline = std::chrono::seconds(60);

// The defaults also describe a child that never started: -1 equals no expected status.
struct ProbeRun {
    int status = -1; // the exit status; -1 when it did not end by itself
    std::string output;
};

// Runs zeprobe with `args`, its output in a file; killed (and failed) when it overruns the deadline.
ProbeRun runZeprobe(const std::vector<std::string>& args, const fs::path& outputFile) {
    std::vector<std::string> all{ZEPROBE_COMMAND};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of `all`, so `all` has to be complete before they are
    // taken and must outlive the spawn.
    std::vector<char*> argv;
    for (auto& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Order matters: descriptor 1 becomes the file first, then 2 is copied from it. The other way
    // round, error messages would go to the test's own output. Sharing one open file also gives
    // both streams one offset, so neither overwrites the other.
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, ZEPROBE_COMMAND, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ProbeRun run;
    // posix_spawn returns the error number itself instead of setting errno.
    if (error != 0) {
        ADD_FAILURE() << "zeprobe did not start";
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs, which leaves room to check the
    // deadline between polls. After SIGKILL the second, blocking waitpid collects the child so
    // that no zombie stays behind.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "zeprobe did not end within the deadline";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // WEXITSTATUS means something only after a normal exit; a child ended by a signal gets -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(outputFile);
    std::ostringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

// Members are destroyed in reverse order: the holder lets go of the device first, then the
// simulator goes, and the configuration directory last. Keep that order when adding members.
struct World {
    ConfigHome home;
    std::unique_ptr<ze70sim::Simulator> sim;
    std::unique_ptr<HeldDevice> holder;

    void start(const std::function<void(ze70sim::Config&)>& configure = {}) {
        ze70sim::Config config;
        // Must agree with the "--port 3" the test passes and with COM3 in the expected texts.
        config.port = 3;
        config.pacing = false;
        // An empty std::function tests false; calling it would throw std::bad_function_call.
        if (configure) {
            configure(config);
        }
        sim = std::make_unique<ze70sim::Simulator>(config);
        sim->start();
    }
    // Needs start() to have run, because `sim` is null until then.
    std::string device() const { return sim->devicePath(); }
};

// The expected output is a function, not a string, because some texts contain the device path or
// the port map path, which exist only once `arrange` has set up the world.
struct ProbeCase {
    const char* name;
    std::function<void(World&)> arrange;
    int status;
    std::function<std::string(const World&)> output; // everything zeprobe prints
};

// Cases print by name in test reports.
void PrintTo(const ProbeCase& c, std::ostream* os) {
    *os << c.name;
}

class Zeprobe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(Zeprobe, PrintsWhatItFoundAndExitsWithItsStatus) {
    World world;
    GetParam().arrange(world);
    const ProbeRun run = runZeprobe({"--port", "3"}, world.home.path() / "zeprobe.txt");
    // Compares the whole text, standard output and error output together, so one extra line fails
    // the case.
    EXPECT_EQ(run.output, GetParam().output(world));
    EXPECT_EQ(run.status, GetParam().status);
    // A failed read is never printed as a value.
    if (run.status != 0) {
        // The two leading spaces matter: they match the value line "  interpolation 4096" but not
        // the message "reading the interpolation (register 03) failed", which has a single space
        // there.
        EXPECT_EQ(run.output.find("  interpolation "), std::string::npos) << run.output;
    }
}

// What a simulator with unchanged version settings yields at 38400 baud; the cases append what
// follows identification.
const std::string kFoundLines = "ZE70c electronics found on COM3 at 38400 baud\n"
                                "  controller version 0210, version register 0415\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, Zeprobe,
    ::testing::Values(
        ProbeCase{
            "Found", [](World& w) { w.start(); }, 0,
            [](const World&) { return kFoundLines + "  interpolation 4096, output frequency code 1\n"; }},
        ProbeCase{"FoundAt9600",
                  [](World& w) {
                      w.start([](ze70sim::Config& c) {
                          // Interpolation 1000 and code 3 differ from the 4096 and 1 of the case
                          // above, so values that were not really read from the registers would
                          // not pass both.
                          c.baud = 9600;
                          c.interpolation = 1000;
                          c.frequencyRegister = 3;
                      });
                  },
                  0,
                  [](const World&) {
                      return std::string("ZE70c electronics found on COM3 at 9600 baud\n"
                                         "  controller version 0210, version register 0415\n"
                                         "  interpolation 1000, output frequency code 3\n");
                  }},
        // Identified (controller version and version register answered), then the line falls silent.
        ProbeCase{"SilentBeforeTheInterpolation",
                  [](World& w) { w.start([](ze70sim::Config& c) { c.faults.silentAfterFrames = 2; }); }, 3,
                  [](const World&) {
                      // Two answered frames cover the identification, so both lines appear before
                      // the third read fails.
                      return kFoundLines +
                             "COM3: reading the interpolation (register 03) failed: no valid answer\n";
                  }},
        ProbeCase{"SilentBeforeTheFrequency",
                  [](World& w) { w.start([](ze70sim::Config& c) { c.faults.silentAfterFrames = 3; }); }, 3,
                  [](const World&) {
                      // Here the interpolation was answered in the third frame, yet it is not
                      // printed: the value line appears only when both reads succeed.
                      return kFoundLines +
                             "COM3: reading the output frequency (register 02) failed: no valid answer\n";
                  }},
        ProbeCase{"SilentFromTheStart",
                  [](World& w) { w.start([](ze70sim::Config& c) { c.faults.silentAfterFrames = 0; }); }, 1,
                  [](const World& w) {
                      return "COM3 (" + w.device() +
                             "): no answer from the electronics at 38400 or 9600 baud\n";
                  }},
        ProbeCase{"OtherFamily",
                  [](World& w) { w.start([](ze70sim::Config& c) { c.versionRegister = 0x0999; }); }, 1,
                  [](const World&) {
                      // Versions print as four hexadecimal digits, so 0x0999 becomes 0999.
                      return std::string("ZE70x electronics found on COM3, version 0999 is not supported\n");
                  }},
        ProbeCase{"OldController",
                  [](World& w) { w.start([](ze70sim::Config& c) { c.controllerVersion = 0x01FF; }); }, 1,
                  [](const World&) {
                      return std::string(
                          "Electronics found on COM3, controller version 01FF is not supported\n");
                  }},
        ProbeCase{"PortHeldByAnotherProgram",
                  [](World& w) {
                      w.start();
                      // The simulator has to be started first, since the device to hold comes from
                      // it.
                      w.holder = std::make_unique<HeldDevice>(w.device());
                  },
                  1,
                  [](const World& w) { return "COM3 (" + w.device() + ") is in use by another program\n"; }},
        ProbeCase{
            "Unplugged",
            [](World& w) {
                w.start();
                w.sim->disconnect();
            },
            1,
            [](const World& w) {
                // read_symlink reads the link without following it, so it still works when the
                // device it names is gone.
                return "COM3 (" + fs::read_symlink(w.sim->portPath()).string() +
                       ") is not connected \u2014 the port map entry com3 leads to a device that is not "
                       "there\n";
            }},
        ProbeCase{"NotInThePortMap", [](World&) {}, 1,
                  [](const World& w) {
                      // No simulator was started here, so the text may only use `home`.
                      return "COM3 is not in the port map: " + w.home.portMap().string() +
                             " has no entry com3\n";
                  }},
        ProbeCase{"NotASerialPort", [](World& w) { w.home.link(3, "/dev/null"); }, 1,
                  [](const World&) { return std::string("COM3 (/dev/null) is not a serial port\n"); }}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(ZeprobeUsage, WithoutAPortItSaysHowToCallIt) {
    ConfigHome home;
    const ProbeRun run = runZeprobe({}, home.path() / "zeprobe.txt");
    // Status 2 keeps a wrong call apart from the 1 and 3 of the cases above.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("usage: "), std::string::npos) << run.output;
}

} // namespace
