// The ze70sim command line and the script files it reads.
#include "command_line.hpp"
#include "script_file.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace ze70sim {
namespace {

// One accepted command line: the arguments without a program name, and a predicate over the
// configuration they must produce. The name becomes the test's suffix, so it must be unique and
// made of letters, digits or underscores, as GoogleTest demands.
struct GoodCase {
    const char* name;
    std::vector<std::string> args;
    std::function<bool(const Config&)> check;
};

class GoodArguments : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodArguments, SetTheConfiguration) {
    const CommandLine line = parseCommandLine(GetParam().args);
    // ASSERT ends the test here, so the predicate is not run on the configuration of a rejected
    // command line.
    ASSERT_EQ(line.error, "");
    // A failure shows the case by its name but not which condition of the predicate was false, so
    // cases stay small and keep to related options.
    EXPECT_TRUE(GetParam().check(line.config));
}

// Each case passes --port, because a command line without it is an error, as the first entry of
// BadArguments shows. Numbers are compared with == on purpose: decimals such as 0.25 and 3.5 are
// exact in binary.
INSTANTIATE_TEST_SUITE_P(
    Options, GoodArguments,
    ::testing::Values(
        GoodCase{"Defaults",
                 {"--port", "3"},
                 [](const Config& c) {
                     // Just the port is given, so the other values are the parser's defaults:
                     // 38400 baud, pacing on, no answer latency, type ZE70c and a still scale.
                     // Changing one of these defaults means changing this case.
                     return c.port == 3 && c.baud == 38400 && c.pacing && c.answerLatency.count() == 0 &&
                            c.type == ze70::ElectronicsType::ZE70c && !c.versionRegister &&
                            c.motion.kind == MotionKind::Still;
                 }},
        GoodCase{"TypeAndSpeed",
                 {"--port", "1", "--type", "x", "--baud", "9600", "--no-pacing"},
                 [](const Config& c) {
                     // The type is given by its last letter alone, and --no-pacing clears the flag
                     // that is true in the defaults.
                     return c.type == ze70::ElectronicsType::ZE70x && c.baud == 9600 && !c.pacing;
                 }},
        GoodCase{"AdapterLatency",
                 {"--port", "1", "--latency", "16"},
                 [](const Config& c) { return c.answerLatency == std::chrono::milliseconds(16); }},
        GoodCase{
            "HexVersions",
            {"--port", "1", "--version", "0521", "--msp-version", "0x01FF"},
            [](const Config& c) { return c.versionRegister == 0x0521 && c.controllerVersion == 0x01FF; }},
        GoodCase{"BackAndForth",
                 {"--port", "1", "--motion", "backforth", "--amplitude", "3.5", "--cycle", "4"},
                 [](const Config& c) {
                     // No --shape is given, so this also fixes sine as the shape of a
                     // back-and-forth motion; the Triangle case overrides it.
                     return c.motion.kind == MotionKind::Sine && c.motion.amplitude == 3.5 &&
                            c.motion.cycleSeconds == 4.0;
                 }},
        GoodCase{"Triangle",
                 {"--port", "1", "--motion", "backforth", "--shape", "triangle"},
                 [](const Config& c) { return c.motion.kind == MotionKind::Triangle; }},
        // A motion asked for without its size still moves the scale.
        GoodCase{
            "BackAndForthWithoutAmplitudeMoves",
            {"--port", "1", "--motion", "backforth"},
            [](const Config& c) { return c.motion.kind == MotionKind::Sine && c.motion.amplitude > 0.0; }},
        GoodCase{"ConstantWithoutVelocityMoves",
                 {"--port", "1", "--motion", "constant"},
                 [](const Config& c) {
                     // The default speed is left open and only has to differ from zero, so it can
                     // be tuned without touching this test.
                     return c.motion.kind == MotionKind::Constant && c.motion.velocity != 0.0;
                 }},
        GoodCase{"AZeroSizeStaysAsGiven",
                 {"--port", "1", "--motion", "backforth", "--amplitude", "0"},
                 [](const Config& c) { return c.motion.amplitude == 0.0; }},
        GoodCase{"Constant",
                 {"--port", "1", "--motion", "constant", "--velocity", "-2.5", "--position", "10"},
                 [](const Config& c) {
                     // The "-2.5" after --velocity must be read as its value and not as another
                     // option. --position ends up as the start of the motion.
                     return c.motion.kind == MotionKind::Constant && c.motion.velocity == -2.5 &&
                            c.motion.start == 10.0;
                 }},
        GoodCase{"NamedLevel",
                 {"--port", "1", "--level", "Marginal"},
                 [](const Config& c) { return c.signal.amplitude == levelAmplitude(LevelName::Marginal); }},
        GoodCase{"NumericLevel",
                 {"--port", "1", "--level", "777"},
                 [](const Config& c) { return c.signal.amplitude == 777.0; }},
        GoodCase{"IndexAndInterpolation",
                 {"--port", "1", "--index", "-4.5", "--interpolation", "1000"},
                 [](const Config& c) { return c.indexPosition == -4.5 && c.interpolation == 1000; }},
        GoodCase{
            "Faults",
            {"--port", "1", "--silent-after", "12", "--drop", "0.25", "--corrupt", "0.5", "--seed", "77"},
            [](const Config& c) {
                // The seed is a field of the configuration itself, while the other three values
                // belong to its faults.
                return c.faults.silentAfterFrames == 12 && c.faults.dropProbability == 0.25 &&
                       c.faults.corruptProbability == 0.5 && c.seed == 77;
            }},
        GoodCase{"TimedFaults",
                 {"--port", "1", "--silent-after", "0", "--fault-at", "2.5", "--disconnect-after", "4",
                  "--reconnect-after", "0.5"},
                 [](const Config& c) {
                     // --reconnect-after is accepted here because --disconnect-after is there too;
                     // alone it is rejected, as the last entry of BadArguments shows. A frame
                     // count of 0 is valid as well.
                     return c.faults.silentAfterFrames == 0 && c.faults.startSeconds == 2.5 &&
                            c.faults.disconnectAfterSeconds == 4.0 && c.faults.reconnectAfterSeconds == 0.5;
                 }},
        GoodCase{"NoTimedFaultsByDefault",
                 {"--port", "1"},
                 [](const Config& c) {
                     // A negative time means that no disconnect or reconnect was asked for,
                     // whereas the start of the faults defaults to 0.
                     return c.faults.startSeconds == 0.0 && c.faults.disconnectAfterSeconds < 0.0 &&
                            c.faults.reconnectAfterSeconds < 0.0;
                 }},
        GoodCase{"YLevelNamedOrNumber",
                 {"--port", "1", "--level", "700", "--level-y", "poor"},
                 [](const Config& c) {
                     // X takes a number and Y a name, so both forms work side by side. The name is
                     // lower case here and capitalised in NamedLevel, and both spellings must be
                     // accepted. Comparing with levelAmplitude keeps the amplitude of a named
                     // level out of the test.
                     return c.signal.amplitude == 700.0 &&
                            c.signal.amplitudeY == levelAmplitude(LevelName::Poor);
                 }},
        GoodCase{
            "YLevelFollowsXByDefault", {"--port", "1"}, [](const Config& c) { return !c.signal.amplitudeY; }},
        GoodCase{"ZonesInTheOrderGiven",
                 {"--port", "1", "--zone", "5", "7.5", "poor", "--zone", "-3", "-2", "0"},
                 [](const Config& c) {
                     // Each --zone takes three values (start, end, level) and adds an entry. The
                     // zone at 5 is given before the one at -3 and must stay first, so a parser
                     // that sorted them would fail. The level may be a name or a number, here
                     // "poor" and 0.
                     return c.signal.zones.size() == 2 && c.signal.zones[0].start == 5.0 &&
                            c.signal.zones[0].end == 7.5 &&
                            c.signal.zones[0].level == levelAmplitude(LevelName::Poor) &&
                            c.signal.zones[1].start == -3.0 && c.signal.zones[1].level == 0.0;
                 }},
        GoodCase{
            "Corrected", {"--port", "1", "--corrected"}, [](const Config& c) { return c.signal.corrected; }},
        GoodCase{"RawByDefault", {"--port", "1"}, [](const Config& c) { return !c.signal.corrected; }},
        GoodCase{"InvertedChannel",
                 {"--port", "1", "--phase-error", "180"},
                 [](const Config& c) { return c.signal.phaseErrorDegrees == 180.0; }},
        // The back-and-forth of a scale passed over 20 periods each way in 4 s.
        GoodCase{"WideBackAndForth",
                 {"--port", "1", "--motion", "backforth", "--amplitude", "20", "--cycle", "4"},
                 [](const Config& c) {
                     // Without --position the motion starts at 0.
                     return c.motion.kind == MotionKind::Sine && c.motion.amplitude == 20.0 &&
                            c.motion.cycleSeconds == 4.0 && c.motion.start == 0.0;
                 }},
        GoodCase{"FastAtTheSlowestOutput",
                 {"--port", "1", "--motion", "constant", "--velocity", "5000", "--frequency", "6"},
                 [](const Config& c) { return c.motion.velocity == 5000.0 && c.frequencyRegister == 6; }},
        GoodCase{
            "Signal",
            {"--port", "1", "--noise", "3", "--offset-x", "-10", "--offset-y", "12", "--phase-error", "5"},
            [](const Config& c) {
                return c.signal.noise == 3.0 && c.signal.offsetX == -10.0 && c.signal.offsetY == 12.0 &&
                       c.signal.phaseErrorDegrees == 5.0;
            }}),
    [](const auto& tp) { return std::string(tp.param.name); });

// These cases have no names, so GoogleTest numbers them by position: an entry put in the middle
// shifts the numbers of those after it.
class BadArguments : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(BadArguments, AreRejectedWithAMessage) {
    const CommandLine line = parseCommandLine(GetParam());
    // Some message must be there, but its wording is left free. Help must stay false, so that a
    // mistake is not taken for a request for help.
    EXPECT_NE(line.error, "");
    EXPECT_FALSE(line.help);
}

// From the --baud entry on, each list has a valid port and one mistake, so the rejection can be
// traced to that mistake. Several entries sit at or just past a limit: ports 0 and 257, latency
// 1001, and a zone from 5 to 5, which is empty. Others have the wrong form: "3x" has a trailing
// letter, 2.5 is not a whole latency, and "--zone 5 7" lacks its level. The script entry shows
// that the file is opened during parsing, since a missing one is already an error here.
INSTANTIATE_TEST_SUITE_P(
    Options, BadArguments,
    ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"--port"},
                      std::vector<std::string>{"--port", "0"}, std::vector<std::string>{"--port", "257"},
                      std::vector<std::string>{"--port", "3x"},
                      std::vector<std::string>{"--port", "1", "--baud", "19200"},
                      std::vector<std::string>{"--port", "1", "--type", "z"},
                      std::vector<std::string>{"--port", "1", "--version", "12345"},
                      std::vector<std::string>{"--port", "1", "--version", "GG"},
                      std::vector<std::string>{"--port", "1", "--level", "loud"},
                      std::vector<std::string>{"--port", "1", "--level", "2048"},
                      std::vector<std::string>{"--port", "1", "--drop", "1.5"},
                      std::vector<std::string>{"--port", "1", "--velocity", "nan"},
                      std::vector<std::string>{"--port", "1", "--interpolation", "3"},
                      std::vector<std::string>{"--port", "1", "--motion", "wobble"},
                      std::vector<std::string>{"--port", "1", "--motion", "script", "/nonexistent/file"},
                      std::vector<std::string>{"--port", "1", "--frobnicate"},
                      std::vector<std::string>{"--port", "1", "--fault-at", "-1"},
                      std::vector<std::string>{"--port", "1", "--disconnect-after", "soon"},
                      std::vector<std::string>{"--port", "1", "--latency", "-1"},
                      std::vector<std::string>{"--port", "1", "--latency", "1001"},
                      std::vector<std::string>{"--port", "1", "--latency", "2.5"},
                      std::vector<std::string>{"--port", "1", "--level-y", "loud"},
                      std::vector<std::string>{"--port", "1", "--level-y"},
                      std::vector<std::string>{"--port", "1", "--zone", "5", "7"},
                      std::vector<std::string>{"--port", "1", "--zone", "5", "x", "poor"},
                      std::vector<std::string>{"--port", "1", "--zone", "7", "5", "poor"},
                      std::vector<std::string>{"--port", "1", "--zone", "5", "5", "poor"},
                      std::vector<std::string>{"--port", "1", "--zone", "5", "7", "3000"},
                      std::vector<std::string>{"--port", "1", "--sent-log"},
                      std::vector<std::string>{"--port", "1", "--sent-log", ""},
                      // A reconnect needs a disconnect to follow.
                      std::vector<std::string>{"--port", "1", "--reconnect-after", "1"}));

TEST(CommandLineHelp, HelpWinsAndDocumentsEveryOption) {
    // There is no --port here, which would be an error in a command line without --help.
    const CommandLine line = parseCommandLine({"--help"});
    EXPECT_TRUE(line.help);
    const std::string usage = usageText();
    // The list is kept by hand: a new option is checked once it is added here. XDG_CONFIG_HOME,
    // SIGTERM and "Examples" are not options but subjects the usage text must also mention.
    for (const char* option : {"--port",
                               "--port-dir",
                               "--type",
                               "--baud",
                               "--version",
                               "--msp-version",
                               "--motion",
                               "--shape",
                               "--position",
                               "--velocity",
                               "--amplitude",
                               "--cycle",
                               "--level",
                               "--level-script",
                               "--noise",
                               "--offset-x",
                               "--offset-y",
                               "--phase-error",
                               "--index",
                               "--index-width",
                               "--centring-time",
                               "--interpolation",
                               "--frequency",
                               "--silent-after",
                               "--drop",
                               "--corrupt",
                               "--seed",
                               "--no-pacing",
                               "XDG_CONFIG_HOME",
                               "SIGTERM",
                               "--fault-at",
                               "--disconnect-after",
                               "--reconnect-after",
                               "--latency",
                               "--level-y",
                               "--zone",
                               "--corrected",
                               "--sent-log",
                               "Examples"}) {
        // EXPECT lets the loop go on, so one run reports all the missing entries, each by its
        // name.
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

TEST(ScriptFile, ParsesPointsSkippingCommentsAndBlankLines) {
    // Five lines give three points: the comment and the blank line drop out, leaving (0, 0), (1.5,
    // 2.25) and (3, -1). The second point ends in a carriage return, and the third has leading
    // spaces and a tab between its numbers; none of these may spoil a value. The parser for the
    // values is passed in, so other kinds of script can bring their own.
    const ScriptResult r = parseTimeScript("# t  position\n0 0\n\n1.5 2.25\r\n  3\t-1\n", parseNumber);
    ASSERT_EQ(r.error, "");
    // The size must be certain before points[1] and points[2] are read.
    ASSERT_EQ(r.points.size(), 3u);
    EXPECT_EQ(r.points[1].seconds, 1.5);
    EXPECT_EQ(r.points[1].value, 2.25);
    EXPECT_EQ(r.points[2].value, -1.0);
}

TEST(ScriptFile, RejectsBadLinesNamingThem) {
    // Lines count from 1: here the second has a time but no value.
    EXPECT_NE(parseTimeScript("0 0\n1\n", parseNumber).error.find("line 2"), std::string::npos);
    // Times may not run backwards: the third line goes from 2 back to 1.
    EXPECT_NE(parseTimeScript("0 0\n2 1\n1 1\n", parseNumber).error.find("line 3"), std::string::npos);
    EXPECT_NE(parseTimeScript("0 abc\n", parseNumber).error, "");
    // A script with nothing but comments has no points and is an error, not an empty script.
    EXPECT_NE(parseTimeScript("# nothing\n", parseNumber).error, "");
}

TEST(ScriptFile, LevelScriptTakesNamesAndNumbers) {
    // The process id in the name keeps test programs running at the same time from sharing the
    // file.
    const auto file =
        std::filesystem::temp_directory_path() / ("ze70sim-levels-" + std::to_string(::getpid()));
    // The stream is a temporary, closed at the end of this statement, so the text is in the file
    // before the parser opens it.
    std::ofstream(file) << "0 optimal\n2 poor\n3 300\n";
    const CommandLine line = parseCommandLine({"--port", "1", "--level-script", file.string()});
    // The points are already in the configuration, so the file can go now. Removing it before the
    // assertions leaves nothing behind when one of them ends the test.
    std::filesystem::remove(file);
    ASSERT_EQ(line.error, "");
    ASSERT_EQ(line.config.signal.amplitudeScript.size(), 3u);
    // The second line, "2 poor", must give the same amplitude as the name does on the command
    // line, and the third takes 300 as it stands.
    EXPECT_EQ(line.config.signal.amplitudeScript[1].value, levelAmplitude(LevelName::Poor));
    EXPECT_EQ(line.config.signal.amplitudeScript[2].value, 300.0);
}

TEST(ScriptFile, MotionScriptFromAFile) {
    const auto file =
        std::filesystem::temp_directory_path() / ("ze70sim-motion-" + std::to_string(::getpid()));
    std::ofstream(file) << "0 0\n1 10\n";
    // The "script" motion takes one more value than the other kinds, the path of the file.
    const CommandLine line = parseCommandLine({"--port", "1", "--motion", "script", file.string()});
    std::filesystem::remove(file);
    ASSERT_EQ(line.error, "");
    EXPECT_EQ(line.config.motion.kind, MotionKind::Script);
    // Both lines of the file, "0 0" and "1 10", must arrive as points.
    EXPECT_EQ(line.config.motion.script.size(), 2u);
}

} // namespace
} // namespace ze70sim
