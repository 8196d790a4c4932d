// One port diagnosed as the library would open it: each way a port can fail, through real devices
// where the test machine has them and through the system-call seam where it cannot (root is refused
// no permission and admitted to an exclusive port).
#include "port_diagnosis.hpp"
#include "support/config_home.h"
#include "support/held_device.h"
#include "ze70sim/simulator.hpp"
#include "zecmds.h"

#include <cerrno>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace zecmds::diagnosis;
using orvex::test::ConfigHome;
using orvex::test::HeldDevice;
namespace fs = std::filesystem;

// The expected texts spell out COM3 and com3, so they have to change together with this number.
constexpr int kPort = 3;

// The world a case arranges: the configuration folder, and the simulated electronics when it needs
// them.
struct World {
    // A pointer, because each case decides between a home with a port map and one without.
    // Declared first, it is destroyed after the simulator and the holder.
    std::unique_ptr<ConfigHome> home;
    std::unique_ptr<ze70sim::Simulator> sim;
    std::unique_ptr<HeldDevice> holder;

    // The home must exist by now: the simulator enters its device in that home's port map, as
    // com3.
    void startSimulator() {
        ze70sim::Config config;
        config.port = kPort;
        config.pacing = false;
        sim = std::make_unique<ze70sim::Simulator>(config);
        sim->start();
    }
    std::string device() const { return sim->devicePath(); }
};

// Seams: the open refused with one error, as the system refuses it to an ordinary user.
template <int Error>
int refusedOpen(const char*, int) {
    // Follows the convention of open(): -1 as the result and the reason in errno. The error is a
    // template argument, so each one yields an ordinary function whose address fits the seam.
    errno = Error;
    return -1;
}

template <int Error>
const DeviceCalls& refusing() {
    // Static, so the case table can keep its address for the whole run; there is one table of
    // calls for each error. Only the open is replaced, the other calls stay real.
    static const DeviceCalls calls{&refusedOpen<Error>, realDeviceCalls().close, realDeviceCalls().tcgetattr,
                                   realDeviceCalls().flock};
    return calls;
}

struct DiagnosisCase {
    const char* name;
    std::function<void(World&)> arrange;
    PortState state;
    std::function<std::string(const World&)> text; // the reason, worded as the technician reads it
    // Initialisation goes by position, so a case that replaces the calls has to name the port as
    // well, even when it is kPort.
    int port = kPort;
    // Null stands for the real system calls.
    const DeviceCalls* calls = nullptr;
};

// Cases print by name in test reports.
void PrintTo(const DiagnosisCase& c, std::ostream* os) {
    *os << c.name;
}

class PortDiagnosisCases : public ::testing::TestWithParam<DiagnosisCase> {};

TEST_P(PortDiagnosisCases, FindTheReason) {
    const DiagnosisCase& c = GetParam();
    World world;
    c.arrange(world);
    // The world is arranged before this call and lives on past it, since the expected text is
    // built from its paths.
    const PortDiagnosis d = diagnosePort(c.port, c.calls != nullptr ? *c.calls : realDeviceCalls());
    EXPECT_EQ(d.state, c.state);
    EXPECT_EQ(describe(d), c.text(world));
    // The number comes back unchanged even when it has no device, as with 0 and 97.
    EXPECT_EQ(d.port, c.port);
}

void withMap(World& w) {
    w.home = std::make_unique<ConfigHome>();
}
// Without a port map the COM numbers fall back to built-in device names, as the COM96 and COM97
// cases show.
void withoutMap(World& w) {
    w.home = std::make_unique<ConfigHome>(false);
}
// The order matters: the simulator needs the port map of the home made here.
void simulatorOnCom3(World& w) {
    withMap(w);
    w.startSimulator();
}
void linkCom3To(World& w, const fs::path& target) {
    withMap(w);
    w.home->link(kPort, target);
}

// A std::string, so that it can be joined to a literal on either side.
const std::string kDash = "\u2014";

// Cases that pass `refusing` still link com3 to a device that exists, so that the refused open is
// the only thing that can decide the state. The others meet their failure on real paths.
INSTANTIATE_TEST_SUITE_P(
    Ports, PortDiagnosisCases,
    ::testing::Values(
        DiagnosisCase{"UsableSimulator", simulatorOnCom3, PortState::Usable,
                      [](const World& w) { return "COM3 (" + w.device() + ") opens as a serial port"; }},
        DiagnosisCase{"NoEntryInThePortMap", withMap, PortState::NotInPortMap,
                      [](const World& w) {
                          return "COM3 is not in the port map: " + w.home->portMap().string() +
                                 " has no entry com3";
                      }},
        DiagnosisCase{"EntryLeadingNowhere",
                      [](World& w) {
                          withMap(w);
                          // Nothing creates this file, so the link exists while its target does
                          // not. That is what tells NotConnected from a missing entry.
                          w.home->link(kPort, w.home->path() / "adapter-gone");
                      },
                      PortState::NotConnected,
                      [](const World& w) {
                          return "COM3 (" + (w.home->path() / "adapter-gone").string() +
                                 ") is not connected " + kDash +
                                 " the port map entry com3 leads to a device that is not there";
                      }},
        DiagnosisCase{"SimulatorDisconnected",
                      [](World& w) {
                          simulatorOnCom3(w);
                          // Disconnecting after the start leaves the port map entry behind with no
                          // device at its end.
                          w.sim->disconnect();
                      },
                      PortState::NotConnected,
                      [](const World& w) {
                          return "COM3 (" + fs::read_symlink(w.sim->portPath()).string() +
                                 ") is not connected " + kDash +
                                 " the port map entry com3 leads to a device that is not there";
                      }},
        DiagnosisCase{"RegularFile",
                      [](World& w) {
                          withMap(w);
                          // The temporary stream closes at the end of the statement, so the file
                          // exists before com3 is linked to it.
                          std::ofstream(w.home->path() / "plain.txt") << "not a port";
                          w.home->link(kPort, w.home->path() / "plain.txt");
                      },
                      PortState::NotSerial,
                      [](const World& w) {
                          return "COM3 (" + (w.home->path() / "plain.txt").string() +
                                 ") is not a serial port";
                      }},
        DiagnosisCase{
            "Directory",
            [](World& w) {
                withMap(w);
                // The home folder serves as a target that exists but is no device at all.
                w.home->link(kPort, w.home->path());
            },
            PortState::NotSerial,
            [](const World& w) { return "COM3 (" + w.home->path().string() + ") is not a serial port"; }},
        DiagnosisCase{"CharacterDeviceThatIsNoTerminal", [](World& w) { linkCom3To(w, "/dev/null"); },
                      PortState::NotSerial,
                      [](const World&) { return std::string("COM3 (/dev/null) is not a serial port"); }},
        DiagnosisCase{
            "HeldByAnotherProgram",
            [](World& w) {
                simulatorOnCom3(w);
                w.holder = std::make_unique<HeldDevice>(w.device());
                // Without the hold the case would test nothing. ASSERT_TRUE leaves only this
                // lambda; the test body still runs and reports the state it finds.
                ASSERT_TRUE(w.holder->held());
            },
            PortState::InUse,
            [](const World& w) { return "COM3 (" + w.device() + ") is in use by another program"; }},
        DiagnosisCase{"ExclusiveOpenRefused", simulatorOnCom3, PortState::InUse,
                      [](const World& w) { return "COM3 (" + w.device() + ") is in use by another program"; },
                      kPort, &refusing<EBUSY>()},
        DiagnosisCase{"PermissionDeniedOnADialoutDevice",
                      [](World& w) {
                          simulatorOnCom3(w);
                          const group* dialout = ::getgrnam("dialout");
                          ASSERT_NE(dialout, nullptr) << "the test machine has no dialout group";
                          // A user id of -1 leaves the owner as it is. Only the group changes, and
                          // the group decides which advice the text gives.
                          ASSERT_EQ(::chown(w.device().c_str(), static_cast<uid_t>(-1), dialout->gr_gid), 0);
                      },
                      PortState::PermissionDenied,
                      [](const World& w) {
                          return "COM3 (" + w.device() + "): permission denied " + kDash +
                                 " add your user to the dialout group and log in again";
                      },
                      kPort, &refusing<EACCES>()},
        DiagnosisCase{"PermissionDeniedOnARootDevice", [](World& w) { linkCom3To(w, "/dev/null"); },
                      PortState::PermissionDenied,
                      [](const World&) {
                          // The same EACCES on a device outside the dialout group: joining that
                          // group would not help, so the text asks for access in general.
                          return "COM3 (/dev/null): permission denied " + kDash +
                                 " your user needs read and write access to the device";
                      },
                      kPort, &refusing<EACCES>()},
        DiagnosisCase{
            "NoHardwareBehindTheNode", simulatorOnCom3, PortState::NoHardware,
            [](const World& w) { return "COM3 (" + w.device() + ") has no serial port hardware behind it"; },
            kPort, &refusing<EIO>()},
        DiagnosisCase{
            "AnyOtherRefusal", simulatorOnCom3, PortState::OpenFailed,
            [](const World& w) { return "COM3 (" + w.device() + ") cannot be opened: Too many open files"; },
            kPort, &refusing<EMFILE>()},
        DiagnosisCase{"DefaultDeviceMissing", withoutMap, PortState::DeviceMissing,
                      [](const World&) { return std::string("COM96 (/dev/ttyACM31) does not exist"); }, 96},
        DiagnosisCase{"DefaultBeyondItsPorts", withoutMap, PortState::NotAssigned,
                      [](const World&) {
                          // The built-in names are ttyS, ttyUSB and ttyACM with 32 devices each,
                          // 96 in all. COM96 is therefore the last, ttyACM31, and COM97 has
                          // nothing to stand for.
                          return std::string(
                              "COM97 has no device: without a port map only COM1 to COM96 are ports");
                      },
                      97},
        DiagnosisCase{"NoPortNumber", withMap, PortState::NotAssigned,
                      [](const World&) { return std::string("COM0 is not a port number (1 to 256)"); }, 0}),
    [](const auto& tp) { return std::string(tp.param.name); });

// Both opens happen in this one process, so the library's hold must also count against a second
// open there, as a flock lock does: it belongs to the open file, not to the process.
TEST(PortDiagnosis, ThePortTheLibraryHoldsIsInUseForEveryOtherOpen) {
    ConfigHome home;
    ze70sim::Config config;
    config.port = kPort;
    config.pacing = false;
    ze70sim::Simulator sim(config);
    sim.start();
    ASSERT_EQ(OpenPort(kPort), 0);
    EXPECT_EQ(diagnosePort(kPort).state, PortState::InUse);
    ClosePort(kPort);
    EXPECT_EQ(diagnosePort(kPort).state, PortState::Usable);
    // The diagnosis let go of the port again: the library opens it.
    ASSERT_EQ(OpenPort(kPort), 0);
    // Ports are addressed by number throughout the process, so the port is closed again for the
    // tests that follow.
    ClosePort(kPort);
}

// The chain runs from com3 to by-id/adapter, on to com9 in the port map, and from there to the
// simulator's device. Each link must be resolved from the folder it lies in.
TEST(PortDiagnosis, LinksAreFollowedToTheDeviceItself) {
    ConfigHome home;
    ze70sim::Config config;
    // A number other than kPort, since the simulator makes its own entry and com3 is needed for
    // the link below.
    config.port = 9;
    config.pacing = false;
    ze70sim::Simulator sim(config);
    sim.start();
    // As /dev/serial/by-id/... leads to ../../ttyUSB0: a relative link to a link to the device.
    fs::create_directories(home.path() / "by-id");
    // A relative target counts from the folder of the link: by-id/../orvex/ports/com9 is
    // orvex/ports/com9 in the home, whatever the working directory.
    fs::create_symlink(fs::path("..") / "orvex" / "ports" / "com9", home.path() / "by-id" / "adapter");
    home.link(kPort, home.path() / "by-id" / "adapter");
    const PortDiagnosis d = diagnosePort(kPort);
    EXPECT_EQ(d.state, PortState::Usable);
    // The end of the chain is reported, not one of the links on the way.
    EXPECT_EQ(d.device, sim.devicePath());
}

TEST(PortDiagnosis, ALoopOfLinksLeadsNowhere) {
    ConfigHome home;
    // com3 leads to com4 and com4 back to com3. The system gives up on such a chain with an error,
    // which must count as a device that is not there.
    home.link(kPort, home.portMap() / "com4");
    home.link(4, home.portMap() / "com3");
    EXPECT_EQ(diagnosePort(kPort).state, PortState::NotConnected);
}

} // namespace
