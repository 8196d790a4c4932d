// The one line a search reports: what answered but is not supported, what did not answer, and the
// most telling of many ports.
#include "port_finding.hpp"
#include "support/config_home.h"
#include "support/held_device.h"
#include "ze70sim/simulator.hpp"
#include "zecmds.h"

#include <gtest/gtest.h>

namespace {

using namespace zecmds::diagnosis;
using orvex::test::ConfigHome;
using orvex::test::HeldDevice;

// One refusal and its exact sentence. The test asks for the sentence directly and through
// findingFor, which must pass it on unchanged.
struct UnsupportedCase {
    const char* name;
    // The controller version, then the version register. The register is empty when the controller
    // version is already refused, and the text then names no family.
    UnsupportedElectronics electronics;
    const char* text;
};

// Cases print by name in test reports.
void PrintTo(const UnsupportedCase& c, std::ostream* os) {
    *os << c.name;
}

class UnsupportedTexts : public ::testing::TestWithParam<UnsupportedCase> {};

TEST_P(UnsupportedTexts, NameWhatAnswered) {
    EXPECT_EQ(unsupportedText(3, GetParam().electronics), GetParam().text);
    // `true` says that the port was opened, so the refused electronics decide the finding and not
    // the state of the port.
    const PortFinding finding = findingFor(3, true, GetParam().electronics);
    EXPECT_EQ(finding.kind, FindingKind::Unsupported);
    EXPECT_EQ(finding.text, GetParam().text);
}

// 0515 is named ZE70c, like the supported 0415, and is refused all the same; 0999 gets the general
// name ZE70x.
INSTANTIATE_TEST_SUITE_P(
    Versions, UnsupportedTexts,
    ::testing::Values(UnsupportedCase{"OtherFamilyZE70x",
                                      {0x0210, 0x0999},
                                      "ZE70x electronics found on COM3, version 0999 is not supported"},
                      UnsupportedCase{"OtherFamilyZE70c",
                                      {0x0210, 0x0515},
                                      "ZE70c electronics found on COM3, version 0515 is not supported"},
                      UnsupportedCase{"OldController",
                                      {0x01FF, std::nullopt},
                                      "Electronics found on COM3, controller version 01FF is not supported"}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(PortFinding, AnOpenedPortThatGaveNoAnswerNamesItsDevice) {
    ConfigHome home;
    ze70sim::Config config;
    config.port = 3;
    ze70sim::Simulator sim(config);
    sim.start();
    // The simulator would answer, yet the result is NoAnswer: for an opened port the finding goes
    // by what the caller passes. The simulator is here for the device path in the text.
    const PortFinding finding = findingFor(3, true, std::nullopt);
    EXPECT_EQ(finding.kind, FindingKind::NoAnswer);
    EXPECT_EQ(finding.text,
              "COM3 (" + sim.devicePath() + "): no answer from the electronics at 38400 or 9600 baud");
}

// Electronics that answer a sync but whose replies the line spoils are there: the finding sends the
// technician to the cable, not to the power switch; refused electronics still come first.
TEST(PortFinding, AnsweredButSpoiltRepliesPointAtTheLine) {
    ConfigHome home;
    ze70sim::Config config;
    config.port = 3;
    ze70sim::Simulator sim(config);
    sim.start();
    // The last argument is the speed at which the electronics answered. It turns NoAnswer into
    // SpoiltReplies and appears in the text.
    const PortFinding finding = findingFor(3, true, std::nullopt, 38400);
    EXPECT_EQ(finding.kind, FindingKind::SpoiltReplies);
    EXPECT_EQ(finding.text, "COM3 (" + sim.devicePath() +
                                "): the electronics answer at 38400 baud, but their replies arrive spoilt or "
                                "incomplete: check the cable and its connectors");
    // An empty speed means the same as leaving the argument out.
    EXPECT_EQ(findingFor(3, true, std::nullopt, std::nullopt).kind, FindingKind::NoAnswer);
    EXPECT_EQ(findingFor(3, true, UnsupportedElectronics{0x01FF, std::nullopt}, 9600).kind,
              FindingKind::Unsupported);
}

TEST(SearchFindings, WithoutAnyPortTheReasonSaysSo) {
    {
        // The block ends this home before the one without a port map is made, so only one
        // configuration is in force at a time.
        ConfigHome home;
        SearchFindings none;
        EXPECT_EQ(none.reason(), "No COM ports: the port map " + home.portMap().string() + " has no entries");
        SearchFindings absent;
        // Ports without an entry count as absent, and any number of them must give the same reason
        // as no finding at all.
        for (int port = 1; port <= 255; ++port) {
            absent.add(findingFor(port, false, std::nullopt));
        }
        EXPECT_EQ(absent.reason(), none.reason());
    }
    // With no port map to name, the reason lists the built-in device names instead.
    ConfigHome withoutMap(false);
    EXPECT_EQ(
        SearchFindings{}.reason(),
        "No COM ports: none of /dev/ttyS0\u201331, /dev/ttyUSB0\u201331 and /dev/ttyACM0\u201331 exists");
}

TEST(SearchFindings, TheMostTellingFindingWinsAndTheFirstAmongEquals) {
    // The order of this list is the ranking under test, from the least to the most telling.
    const std::vector<PortFinding> worstFirst{
        {FindingKind::Absent, "absent"},
        {FindingKind::NoHardware, "no hardware"},
        {FindingKind::OpenFailed, "open failed"},
        {FindingKind::NotConnected, "not connected"},
        {FindingKind::NoAnswer, "no answer"},
        {FindingKind::NotSerial, "not serial"},
        {FindingKind::InUse, "in use"},
        {FindingKind::PermissionDenied, "permission"},
        {FindingKind::SpoiltReplies, "spoilt replies"},
        {FindingKind::Unsupported, "unsupported"},
    };
    // Takes the first best + 1 entries in both orders. With best = 2, forward adds absent, no
    // hardware, open failed and backward adds them in reverse; both must report "open failed". It
    // starts at 1 because absent findings alone give the "No COM ports" text.
    for (std::size_t best = 1; best < worstFirst.size(); ++best) {
        SearchFindings forward;
        SearchFindings backward;
        for (std::size_t i = 0; i <= best; ++i) {
            forward.add(worstFirst[i]);
            backward.add(worstFirst[best - i]);
        }
        EXPECT_EQ(forward.reason(), worstFirst[best].text);
        EXPECT_EQ(backward.reason(), worstFirst[best].text);
    }
    // Equal kinds keep the first one added, so a search in rising order names the lowest port.
    SearchFindings equals;
    equals.add({FindingKind::InUse, "COM2 first"});
    equals.add({FindingKind::InUse, "COM5 later"});
    EXPECT_EQ(equals.reason(), "COM2 first");
}

// A search over a port map of several broken ports, as the program makes it: the library opens
// each port, the ports it cannot open are diagnosed.
TEST(SearchFindings, ASearchOverBrokenPortsReportsTheMostTellingOne) {
    // The world of the search: 1 leads nowhere, 2 is no serial port, 4 opens but is silent, 6 is
    // held, and 3, 5, 7 and 8 have no entry.
    ConfigHome home;
    home.link(1, home.path() / "unplugged");
    home.link(2, "/dev/null");
    ze70sim::Config config;
    config.port = 4;
    config.pacing = false;
    config.faults.silentAfterFrames = 0;
    ze70sim::Simulator silent(config);
    silent.start();
    // Only the port changes, so this simulator is silent too. That matters once its holder is
    // gone.
    config.port = 6;
    ze70sim::Simulator held(config);
    held.start();
    // Held through a pointer, so that the device can be released in the middle of the test.
    auto holder = std::make_unique<HeldDevice>(held.devicePath());
    ASSERT_TRUE(holder->held());

    const auto search = [] {
        SearchFindings findings;
        for (int port = 1; port <= 8; ++port) {
            const bool opened = OpenPort(port) == 0;
            // No electronics are passed, because this search only opens ports: one that opens
            // counts as NoAnswer.
            findings.add(findingFor(port, opened, std::nullopt));
            ClosePort(port);
        }
        return findings.reason();
    };
    EXPECT_EQ(search(), "COM6 (" + held.devicePath() + ") is in use by another program");
    // Port 6 now opens and drops to NoAnswer, which ranks below the NotSerial of port 2.
    holder.reset();
    EXPECT_EQ(search(), "COM2 (/dev/null) is not a serial port");
    // Without its entry port 2 is merely absent. Ports 4 and 6 are both NoAnswer now, and the
    // first of them is reported.
    std::filesystem::remove(home.portMap() / "com2");
    EXPECT_EQ(search(),
              "COM4 (" + silent.devicePath() + "): no answer from the electronics at 38400 or 9600 baud");
    // With no simulator left to open, the dangling link of port 1 is the best finding, or the
    // first among equals.
    silent.stop();
    held.stop();
    EXPECT_EQ(search(),
              "COM1 (" + (home.path() / "unplugged").string() +
                  ") is not connected \u2014 the port map entry com1 leads to a device that is not there");
}

} // namespace
