// zeprobe run as a process on COM3: the electronics found and their settings read, or the reason
// nothing was found, and an exit status scripts can rely on.
#include "support/child_process.h"
#include "support/config_home.h"
#include "support/held_device.h"
#include "ze70sim/simulator.hpp"

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

using orvex::test::ConfigHome;
using orvex::test::HeldDevice;
namespace fs = std::filesystem;

// One limit for a whole run, not for a single answer. An overrun becomes a test failure in
// runZeprobe instead of a suite that never ends.
constexpr auto kDeadline = std::chrono::seconds(60);

// The initial status equals none of the 0, 1, 2 and 3 the tests expect, so a run that never
// started cannot pass for a finished one.
struct ProbeRun {
    int status = -1; // the exit status; -1 when it did not end by itself
    std::string output;
};

// Runs zeprobe with `args`, its output in a file; killed (and failed) when it overruns the deadline.
ProbeRun runZeprobe(const std::vector<std::string>& args, const fs::path& outputFile) {
    ProbeRun run;
    orvex::test::ChildProcess probe(ZEPROBE_COMMAND, args, outputFile);
    if (!probe.started()) {
        ADD_FAILURE() << "zeprobe did not start";
        return run;
    }
    const std::optional<int> status = probe.waitFor(kDeadline);
    if (!status) {
        ADD_FAILURE() << "zeprobe did not end within the deadline";
    }
    // An overrun does not return early: the status falls back to -1 and the file is still read, so
    // the comparisons that fail show how far the program got.
    run.status = status.value_or(-1);
    run.output = orvex::test::fileText(outputFile);
    return run;
}

// What one case sets up, kept alive until its output has been compared. Members go in reverse
// order: the holder lets go of the device first, then the simulator ends, and the configuration
// home goes last.
struct World {
    ConfigHome home;
    std::unique_ptr<ze70sim::Simulator> sim;
    std::unique_ptr<HeldDevice> holder;

    // `configure` runs after the defaults, so a case changes only what it names, and before the
    // simulator is built, which takes its settings from the config.
    void start(const std::function<void(ze70sim::Config&)>& configure = {}) {
        ze70sim::Config config;
        // Must match the "--port 3" of the parameterised test and the COM3 in the expected texts.
        config.port = 3;
        config.pacing = false;
        if (configure) {
            configure(config);
        }
        sim = std::make_unique<ze70sim::Simulator>(config);
        sim->start();
    }
    // Needs a started simulator: cases that never call start(), such as NotInThePortMap, must not
    // use it in their expected text.
    std::string device() const { return sim->devicePath(); }
};

struct ProbeCase {
    const char* name;
    std::function<void(World&)> arrange;
    // 0 when both settings were read, 1 when no supported electronics were reached, 3 when they
    // were identified but a setting could not be read. Wrong usage gives 2, tested further down.
    int status;
    // A function rather than a fixed text, because the device and folder paths exist only once
    // `arrange` has run.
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
    EXPECT_EQ(run.output, GetParam().output(world));
    EXPECT_EQ(run.status, GetParam().status);
    // A failed read is never printed as a value.
    if (run.status != 0) {
        // The two leading spaces matter: the value line starts with them, while the error text
        // "reading the interpolation (register 03)" has a single space before the word and so does
        // not match.
        EXPECT_EQ(run.output.find("  interpolation "), std::string::npos) << run.output;
    }
}

// Shared by the cases that are identified at the default speed. FoundAt9600 spells its lines out,
// because the first one differs.
const std::string kFoundLines = "ZE70c electronics found on COM3 at 38400 baud\n"
                                "  controller version 0210, version register 0415\n";

// The name of a case becomes the end of its test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Zeprobe,
    ::testing::Values(
        ProbeCase{
            "Found", [](World& w) { w.start(); }, 0,
            [](const World&) { return kFoundLines + "  interpolation 4096, output frequency code 1\n"; }},
        ProbeCase{"FoundAt9600",
                  [](World& w) {
                      // All three values differ from those of Found (38400, 4096 and 1), so output
                      // that held fixed values would not match.
                      w.start([](ze70sim::Config& c) {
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
                      return kFoundLines +
                             "COM3: reading the interpolation (register 03) failed: no valid answer\n";
                  }},
        ProbeCase{"SilentBeforeTheFrequency",
                  [](World& w) { w.start([](ze70sim::Config& c) { c.faults.silentAfterFrames = 3; }); }, 3,
                  [](const World&) {
                      // One answer more than in the case above, so the interpolation was read, yet
                      // the text has no line for it: the two settings are printed together or not
                      // at all.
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
                      // The controller version keeps its accepted default, so the version register
                      // alone causes this refusal.
                      return std::string("ZE70x electronics found on COM3, version 0999 is not supported\n");
                  }},
        ProbeCase{"OldController",
                  [](World& w) { w.start([](ze70sim::Config& c) { c.controllerVersion = 0x01FF; }); }, 1,
                  [](const World&) {
                      // With the controller version refused, the text names no ZE70 family, unlike
                      // the case above.
                      return std::string(
                          "Electronics found on COM3, controller version 01FF is not supported\n");
                  }},
        ProbeCase{"PortHeldByAnotherProgram",
                  [](World& w) {
                      // The simulator starts first, since its device path is what gets held. The
                      // holder is stored in the world so that the device stays taken while zeprobe
                      // runs.
                      w.start();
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
                // Reads the port map link itself, which works although the device it names is
                // gone.
                return "COM3 (" + fs::read_symlink(w.sim->portPath()).string() +
                       ") is not connected \u2014 the port map entry com3 leads to a device that is not "
                       "there\n";
            }},
        ProbeCase{"NotInThePortMap", [](World&) {}, 1,
                  [](const World& w) {
                      return "COM3 is not in the port map: " + w.home.portMap().string() +
                             " has no entry com3\n";
                  }},
        ProbeCase{"NotASerialPort", [](World& w) { w.home.link(3, "/dev/null"); }, 1,
                  [](const World&) { return std::string("COM3 (/dev/null) is not a serial port\n"); }}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(ZeprobeUsage, WithoutAPortItSaysHowToCallIt) {
    ConfigHome home;
    const ProbeRun run = runZeprobe({}, home.path() / "zeprobe.txt");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("usage: "), std::string::npos) << run.output;
}

// A port argument that is not wholly a COM number is refused, not read as far as it goes: "3x" must
// not probe COM3 (here the simulated electronics, which would answer). Help asked for is no error.
TEST(ZeprobeUsage, OnlyAWholePortNumberIsTakenAndHelpIsNoError) {
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // 0 and 257 lie just outside the range of 1 to 256. "3x" and "3.5" begin with a valid number,
    // and " 3" has a leading blank that strtol and its kin would skip.
    const Case cases[] = {
        {{"--port", "3x"}, 2},  {{"--port", "3.5"}, 2}, {{"--port", ""}, 2}, {{"--port", "0"}, 2},
        {{"--port", "257"}, 2}, {{"--port", " 3"}, 2},  {{"--help"}, 0},     {{"-h"}, 0},
    };
    World world;
    world.start();
    for (const Case& c : cases) {
        const ProbeRun run = runZeprobe(c.args, world.home.path() / "zeprobe.txt");
        // back() needs a non-empty list, and each case above has at least one argument.
        EXPECT_EQ(run.status, c.status) << c.args.back();
        EXPECT_NE(run.output.find("usage: "), std::string::npos) << c.args.back() << ": " << run.output;
        // These words stand both in the success line and in the refusal of another family, so
        // either sign of a probe fails the case.
        EXPECT_EQ(run.output.find("electronics found on"), std::string::npos)
            << c.args.back() << ": " << run.output;
    }
}

} // namespace
