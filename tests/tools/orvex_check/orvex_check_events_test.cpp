// Real events and faults the simulator makes, judged by orvex-check as a production line runs it:
// each ends as a FAIL naming its own reason, never as a PASS. Short dips to a poor or no signal, a
// capture longer than the display rings once held, an inverted channel, a line that corrupts bytes;
// and how long each capture really covered, said beside the records it kept.
#include "check_processes.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace orvex::test::check;
using orvex::test::ConfigHome;

// A level script of `seconds` seconds: `level` for `dip` seconds at the start of every `every`
// seconds from `from` on, optimal in between (linear between the lines, so each edge is a step of a
// millisecond).
std::string levelScript(double from, double seconds, double every, double dip, const char* level) {
    std::ostringstream script;
    script << "0 optimal\n";
    for (double t = from; t < seconds; t += every) {
        script << t << " optimal\n" << t + 0.001 << ' ' << level << '\n';
        script << t + dip << ' ' << level << '\n' << t + dip + 0.001 << " optimal\n";
    }
    return script.str();
}

struct EventCase {
    const char* name;
    std::vector<std::string> simulator; // SCRIPT: the level script below
    std::string script;                 // empty: none
    double capture;                     // seconds each capture runs
    std::vector<std::string> failed;    // each among the failed
};

void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}

class OrvexCheckEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(OrvexCheckEvents, EndsAsAFailNamingItsReason) {
    const EventCase& c = GetParam();
    ConfigHome home;
    const fs::path script = home.path() / "level.script";
    std::ofstream(script) << c.script;
    std::vector<std::string> simulator;
    for (const auto& option : c.simulator) {
        simulator.push_back(option == "SCRIPT" ? script.string() : option);
    }
    SimulatorProcess sim(home, simulator);
    ASSERT_TRUE(sim.published());
    const std::string seconds = std::to_string(c.capture);
    const auto deadline = kCheckDeadline + std::chrono::seconds(static_cast<int>(2.0 * c.capture));
    const CheckRun run = runCheck(home, {"--port", "3", "--json", "--capture", seconds}, deadline);
    ASSERT_EQ(run.status, 1) << run.out << run.err;
    const QJsonObject j = run.json();
    EXPECT_EQ(j["verdict"].toString(), "fail");
    EXPECT_NE(j["overall"].toString(), "pass");
    const auto failed = names(j["failed"]);
    for (const auto& name : c.failed) {
        EXPECT_TRUE(contains(failed, name)) << name << " not among the failed in " << run.out;
    }
    // The capture kept its whole length: what it covered is said, and it is what was asked for.
    EXPECT_NEAR(member(j, "capture", "encoder_covered_seconds").toDouble(), c.capture, 0.5) << run.out;
    EXPECT_NEAR(member(j, "capture", "strength_covered_seconds").toDouble(), c.capture, 0.5) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrvexCheckEvents,
    ::testing::Values(
        // A dirty scale: 8 ms to poor every 100 ms while the head swings over 20 periods. Every dip is
        // a real record; none may be refused as implausible, and the dips fail the check.
        EventCase{"DipsToPoor",
                  {"--motion", "backforth", "--amplitude", "20", "--cycle", "4", "--level-script", "SCRIPT"},
                  levelScript(0.05, 40.0, 0.1, 0.008, "poor"),
                  5.0,
                  {"red_dropouts"}},
        // No signal for a tenth of a second once a second, back and forth over two periods.
        EventCase{"ATenthOfASecondWithoutSignal",
                  {"--motion", "backforth", "--level-script", "SCRIPT"},
                  levelScript(0.5, 40.0, 1.0, 0.1, "0"),
                  3.0,
                  {"red_dropouts"}},
        // Two seconds without signal near the start of a capture longer than the 20000 records the
        // display rings hold (58 s of the encoder signal): the measurement keeps its start.
        EventCase{"ALongCaptureKeepsItsStart",
                  {"--motion", "backforth", "--level-script", "SCRIPT"},
                  "0 optimal\n3 optimal\n3.001 0\n5 0\n5.001 optimal\n",
                  70.0,
                  {"red_dropouts"}},
        // One channel inverted: the fit alone cannot tell 180 degrees from 0, the direction can.
        EventCase{"InvertedChannel", moving({"--phase-error", "180"}), {}, 1.0, {"polarity"}},
        EventCase{"NearlyInvertedChannel", moving({"--phase-error", "178"}), {}, 1.0, {"polarity"}},
        // One byte in a hundred spoilt once the check is under way: the line is a finding of its own.
        EventCase{
            "CorruptedLine", moving({"--corrupt", "0.01", "--fault-at", "3"}), {}, 2.0, {"line_errors"}}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
