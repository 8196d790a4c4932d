// orvex-check run as a process against ze70sim run as a process, as a production line runs them:
// the exit status, the JSON object and the reason printed for each outcome.
#include "check_processes.h"
#include "support/held_device.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace orvex::test::check;
using orvex::test::ChildProcess;
using orvex::test::ConfigHome;
using orvex::test::HeldDevice;
using orvex::test::waitUntil;
constexpr auto readFile = orvex::test::fileText;
namespace fs = std::filesystem;

TEST(OrvexCheck, GoodAlignmentPassesWithEveryValueInTheJson) {
    ConfigHome home;
    SimulatorProcess sim(home, moving({"--level", "1000"}));
    ASSERT_TRUE(sim.published());
    const CheckRun run = runCheck(
        home, {"--port", "3", "--json", "--capture", "1", "--interpolation", "1024", "--frequency", "3"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const QJsonObject j = run.json();
    ASSERT_FALSE(j.isEmpty()) << "not one JSON object: " << run.out;
    EXPECT_EQ(j["port"].toInt(), 3);
    const QJsonObject e = j["electronics"].toObject();
    EXPECT_EQ(e["type"].toString(), "ZE70c");
    EXPECT_EQ(e["version"].toString(), "0415");
    EXPECT_EQ(e["msp_version"].toString(), "0210");
    // Read back after writing: the simulator starts at 4096 and code 1.
    EXPECT_EQ(j["interpolation"].toInt(), 1024);
    EXPECT_EQ(j["frequency_code"].toInt(), 3);
    // Level 1000 of full scale 2048 is 48.8 %; no offset, no phase error.
    const QJsonObject a = j["alignment"].toObject();
    EXPECT_EQ(a["state"].toString(), "measured");
    EXPECT_NEAR(a["amplitude_x_pct"].toDouble(), 48.83, 1.0);
    EXPECT_NEAR(a["amplitude_y_pct"].toDouble(), 48.83, 1.0);
    EXPECT_NEAR(a["offset_x_pct"].toDouble(), 0.0, 0.5);
    EXPECT_NEAR(a["offset_y_pct"].toDouble(), 0.0, 0.5);
    EXPECT_NEAR(a["phase_error_deg"].toDouble(), 0.0, 0.5);
    EXPECT_NEAR(a["signal_min_pct"].toDouble(), 48.83, 1.5);
    EXPECT_NEAR(a["signal_max_pct"].toDouble(), 48.83, 1.5);
    EXPECT_LE(a["signal_min_pct"].toDouble(), a["signal_max_pct"].toDouble());
    EXPECT_GT(member(j, "capture", "encoder_records").toInt(), 100);
    EXPECT_GT(member(j, "capture", "strength_records").toInt(), 100);
    EXPECT_EQ(j["verdict"].toString(), "pass");
    EXPECT_TRUE(j["failed"].toArray().isEmpty());
}

// The reason names the quantities out of tolerance, and only those.
struct FailCase {
    const char* name;
    std::vector<std::string> simulator;
    std::vector<std::string> check; // beyond --port 3 --json --capture 1
    std::vector<std::string> failed;
    std::vector<std::string> notFailed;
};

void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.name;
}

class OrvexCheckFails : public ::testing::TestWithParam<FailCase> {};

TEST_P(OrvexCheckFails, ExitsOneNamingWhatFailed) {
    ConfigHome home;
    fs::path profile = home.path() / "tight.profile";
    {
        std::ofstream(profile) << "# a tighter amplitude than the gauge's\namplitude.pass = 60 70\n"
                                  "amplitude.warn = 58 72\n";
    }
    std::vector<std::string> args{"--port", "3", "--json", "--capture", "1"};
    for (const auto& a : GetParam().check) {
        args.push_back(a == "PROFILE" ? profile.string() : a);
    }
    SimulatorProcess sim(home, GetParam().simulator);
    ASSERT_TRUE(sim.published());
    const CheckRun run = runCheck(home, args);
    ASSERT_EQ(run.status, 1) << run.out << run.err;
    const QJsonObject j = run.json();
    EXPECT_EQ(j["verdict"].toString(), "fail");
    const auto failed = names(j["failed"]);
    for (const auto& name : GetParam().failed) {
        EXPECT_TRUE(contains(failed, name)) << name << " not among the failed in " << run.out;
    }
    for (const auto& name : GetParam().notFailed) {
        EXPECT_FALSE(contains(failed, name)) << name << " failed in " << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrvexCheckFails,
    ::testing::Values(
        // 100 A/D units is 4.9 % of full scale, beyond the warn limit of 2.5 %.
        FailCase{"OffsetX", moving({"--offset-x", "100"}), {}, {"offset_x"}, {"offset_y", "phase_error"}},
        FailCase{"PhaseError", moving({"--phase-error", "8"}), {}, {"phase_error"}, {"offset_x", "offset_y"}},
        // A poor signal lies below the red level: every record a dropout, the figure not fitted.
        FailCase{"WeakSignal", moving({"--level", "poor"}), {}, {"red_dropouts", "signal_min"}, {}},
        // A good figure judged against a profile whose amplitude band lies above it.
        FailCase{"AgainstTheProfile",
                 moving({"--level", "1000"}),
                 {"--profile", "PROFILE"},
                 {"amplitude_x", "amplitude_y"},
                 {"offset_x", "signal_min"}},
        // A scale that stands still shows no figure to measure.
        FailCase{"StillScale", {"--motion", "still"}, {}, {"signal_state"}, {"offset_x"}}),
    [](const auto& p) { return std::string(p.param.name); });

// No electronics on the port: exit 2, the reason names the port (on stderr, and in the JSON).
struct AbsentCase {
    const char* name;
    std::function<std::unique_ptr<SimulatorProcess>(const ConfigHome&)> arrange;
    std::function<std::string(const ConfigHome&, const SimulatorProcess*)> reason;
};

void PrintTo(const AbsentCase& c, std::ostream* os) {
    *os << c.name;
}

class OrvexCheckWithoutElectronics : public ::testing::TestWithParam<AbsentCase> {};

TEST_P(OrvexCheckWithoutElectronics, ExitsTwoWithTheReason) {
    ConfigHome home;
    const auto sim = GetParam().arrange(home);
    std::unique_ptr<HeldDevice> holder;
    if (sim && std::string(GetParam().name) == "PortInUse") {
        ASSERT_TRUE(sim->published());
        holder = std::make_unique<HeldDevice>(sim->device());
        ASSERT_TRUE(holder->held());
    }
    const std::string reason = GetParam().reason(home, sim.get());
    const CheckRun human = runCheck(home, {"--port", "3"});
    EXPECT_EQ(human.status, 2);
    EXPECT_EQ(human.err, "orvex-check: " + reason + "\n");
    const CheckRun json = runCheck(home, {"--port", "3", "--json"});
    EXPECT_EQ(json.status, 2);
    EXPECT_EQ(json.json()["port"].toInt(), 3);
    EXPECT_EQ(member(json.json(), "error", "code").toInt(), 2);
    EXPECT_EQ(member(json.json(), "error", "reason").toString().toStdString(), reason);
    EXPECT_FALSE(json.json().contains("verdict"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrvexCheckWithoutElectronics,
    ::testing::Values(AbsentCase{"NoSimulator",
                                 [](const ConfigHome&) { return std::unique_ptr<SimulatorProcess>(); },
                                 [](const ConfigHome& home, const SimulatorProcess*) {
                                     return "COM3 is not in the port map: " + home.portMap().string() +
                                            " has no entry com3";
                                 }},
                      AbsentCase{"SilentElectronics",
                                 [](const ConfigHome& home) {
                                     return std::make_unique<SimulatorProcess>(
                                         home, std::vector<std::string>{"--silent-after", "0"});
                                 },
                                 [](const ConfigHome&, const SimulatorProcess* sim) {
                                     return "COM3 (" + sim->device() +
                                            "): no answer from the electronics at 38400 or 9600 baud";
                                 }},
                      AbsentCase{"PortInUse",
                                 [](const ConfigHome& home) {
                                     return std::make_unique<SimulatorProcess>(home,
                                                                               std::vector<std::string>{});
                                 },
                                 [](const ConfigHome&, const SimulatorProcess* sim) {
                                     return "COM3 (" + sim->device() + ") is in use by another program";
                                 }}),
    [](const auto& p) { return std::string(p.param.name); });

// The electronics go away while the check captures: exit 3, and the reason says when.
struct LostCase {
    const char* name;
    std::vector<std::string> simulator;
    bool killMidCapture;
};

void PrintTo(const LostCase& c, std::ostream* os) {
    *os << c.name;
}

class OrvexCheckLosesTheElectronics : public ::testing::TestWithParam<LostCase> {};

TEST_P(OrvexCheckLosesTheElectronics, ExitsThree) {
    ConfigHome home;
    SimulatorProcess sim(home, moving(GetParam().simulator));
    ASSERT_TRUE(sim.published());
    const fs::path folder = home.path() / "reports";
    // The station's folder still holds the printable report of an earlier check that passed.
    fs::create_directories(folder);
    std::ofstream(folder / "COM3-report.pdf") << "%PDF-1.4 earlier report: PASS\n";
    ChildProcess check(ORVEX_CHECK_COMMAND, {"--port", "3", "--capture", "30", "--report", folder.string()},
                       home.path() / "check.out", home.path() / "check.err");
    if (GetParam().killMidCapture) {
        ASSERT_TRUE(waitUntil(
            [&] {
                return readFile(home.path() / "check.out").find("capturing the encoder signal") !=
                       std::string::npos;
            },
            kCheckDeadline));
        std::this_thread::sleep_for(300ms); // records flowing
        sim.kill();
    }
    // Well before the 30 s capture would have ended.
    const auto status = check.waitFor(20s);
    const std::string err = readFile(home.path() / "check.err");
    EXPECT_EQ(status, 3) << readFile(home.path() / "check.out") << err;
    EXPECT_EQ(err, "orvex-check: COM3: communication with the electronics was lost while capturing the "
                   "encoder signal\n");
    // The records and the reason are kept; no printable report, which would judge half a capture, and
    // none left from before to be taken for this check's.
    EXPECT_TRUE(fs::exists(folder / "COM3-check.json"));
    EXPECT_TRUE(fs::exists(folder / "COM3-encoder-signal.csv"));
    EXPECT_FALSE(fs::exists(folder / "COM3-report.pdf"));
}

INSTANTIATE_TEST_SUITE_P(Cases, OrvexCheckLosesTheElectronics,
                         ::testing::Values(LostCase{"SimulatorKilled", {}, true},
                                           LostCase{"AdapterUnplugged", {"--disconnect-after", "3"}, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// Arguments the check cannot use: exit 4 before the port is touched, with a message that names the
// argument.
struct ArgumentCase {
    const char* name;
    std::vector<std::string> args;
    std::string message; // a part of the one line on stderr
};

void PrintTo(const ArgumentCase& c, std::ostream* os) {
    *os << c.name;
}

class OrvexCheckArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(OrvexCheckArguments, ExitFourNamingTheArgument) {
    ConfigHome home;
    { std::ofstream(home.path() / "bad.profile") << "offset.pass = -1 1\nspeed.pass = 0 1\n"; }
    ASSERT_EQ(::mkfifo((home.path() / "waiting.profile").c_str(), 0600), 0);
    std::vector<std::string> args;
    for (const auto& a : GetParam().args) {
        args.push_back(a == "BADPROFILE"    ? (home.path() / "bad.profile").string()
                       : a == "FIFOPROFILE" ? (home.path() / "waiting.profile").string()
                                            : a);
    }
    const CheckRun run = runCheck(home, args);
    EXPECT_EQ(run.status, 4);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrvexCheckArguments,
    ::testing::Values(
        ArgumentCase{"NoPort", {"--json"}, "--port N is required"},
        ArgumentCase{"PortZero", {"--port", "0"}, "--port takes a COM port number from 1 to 256, not \"0\""},
        ArgumentCase{"PortTooHigh", {"--port", "257"}, "not \"257\""},
        ArgumentCase{"PortNotANumber", {"--port", "COM3"}, "not \"COM3\""},
        ArgumentCase{"PortWithoutValue", {"--port"}, "--port needs a value"},
        ArgumentCase{"InterpolationTooLow",
                     {"--port", "3", "--interpolation", "3"},
                     "--interpolation takes a whole number from 4 to 4096, not \"3\""},
        ArgumentCase{"InterpolationTooHigh", {"--port", "3", "--interpolation=4097"}, "not \"4097\""},
        ArgumentCase{"FrequencyZero",
                     {"--port", "3", "--frequency", "0"},
                     "--frequency takes an output frequency code from 1 to 8, not \"0\""},
        ArgumentCase{"FrequencyNine", {"--port", "3", "--frequency", "9"}, "not \"9\""},
        ArgumentCase{
            "CaptureZero", {"--port", "3", "--capture", "0"}, "--capture takes seconds from 0.1 to 600"},
        ArgumentCase{"CaptureNotANumber", {"--port", "3", "--capture", "2s"}, "not \"2s\""},
        ArgumentCase{"UnknownOption", {"--port", "3", "--verbose"}, "unknown argument \"--verbose\""},
        ArgumentCase{"MissingProfile",
                     {"--port", "3", "--profile", "/nonexistent/limits.profile"},
                     "the profile /nonexistent/limits.profile cannot be read"},
        // A FIFO would hold the check for good, a device would fill its memory: both refused at once.
        ArgumentCase{"ProfileIsAFifo",
                     {"--port", "3", "--profile", "FIFOPROFILE"},
                     "waiting.profile cannot be read: not a regular file"},
        ArgumentCase{"ProfileIsADevice",
                     {"--port", "3", "--profile", "/dev/zero"},
                     "the profile /dev/zero cannot be read: not a regular file"},
        ArgumentCase{"BadProfileLine",
                     {"--port", "3", "--profile", "BADPROFILE"},
                     "line 2: unknown key \"speed.pass\""},
        ArgumentCase{
            "ReportFolderUnderAFile", {"--port", "3", "--report", "/dev/null/reports"}, "/dev/null/reports"}),
    [](const auto& p) { return std::string(p.param.name); });

// A code the found electronics have no output frequency for is refused before anything is written.
TEST(OrvexCheck, RefusesAFrequencyTheElectronicsCannotTake) {
    ConfigHome home;
    SimulatorProcess sim(home, kMoving);
    ASSERT_TRUE(sim.published());
    const CheckRun run =
        runCheck(home, {"--port", "3", "--json", "--interpolation", "1024", "--frequency", "7"});
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.err, "orvex-check: COM3: ZE70c electronics take output frequency codes 1 to 6, not 7\n");
    // Nothing written: the interpolation asked along with it is still the electronics' own.
    EXPECT_EQ(run.json()["interpolation"].toInt(), 4096);
    EXPECT_EQ(run.json()["frequency_code"].toInt(), 1);
    EXPECT_EQ(member(run.json(), "error", "code").toInt(), 4);
}

// The printable report's text as poppler reads it back.
std::string pdfText(const fs::path& pdf) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(60000)) << "pdftotext " << pdf;
    EXPECT_EQ(pdftotext.exitCode(), 0) << pdftotext.readAllStandardError().toStdString();
    return pdftotext.readAllStandardOutput().toStdString();
}

// An environment variable left out for the object's life (and put back afterwards): the checks it
// starts run as on a station without a display.
class WithoutVariable {
public:
    explicit WithoutVariable(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) {
            previous_ = value;
        }
        ::unsetenv(name);
    }
    ~WithoutVariable() {
        if (previous_) {
            ::setenv(name_, previous_->c_str(), 1);
        }
    }
    WithoutVariable(const WithoutVariable&) = delete;
    WithoutVariable& operator=(const WithoutVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

// The report folder holds the captured records, the printable report and the same JSON object as
// printed, for a check that passes and one that fails; the exit status is the check's.
struct ReportCase {
    const char* name;
    std::vector<std::string> simulator;
    int status;
    const char* verdict; // in large type on the report's first page
};

void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << c.name;
}

class OrvexCheckReportFolder : public ::testing::TestWithParam<ReportCase> {};

TEST_P(OrvexCheckReportFolder, HoldsTheDataTheReportAndTheResult) {
    ConfigHome home;
    SimulatorProcess sim(home, moving(GetParam().simulator));
    ASSERT_TRUE(sim.published());
    const fs::path folder = home.path() / "reports" / "line1";
    const WithoutVariable noPlatform("QT_QPA_PLATFORM");
    const WithoutVariable noDisplay("DISPLAY");
    const WithoutVariable noWayland("WAYLAND_DISPLAY");
    const CheckRun run = runCheck(home, {"--port", "3", "--json", "--capture", "1", "--report",
                                         folder.string(), "--operator", "Ann Smith", "--axis", "Mill 4 X"});
    ASSERT_EQ(run.status, GetParam().status) << run.out << run.err;
    EXPECT_EQ(readFile(folder / "COM3-check.json"), run.out);
    const auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    const std::string encoder = readFile(folder / "COM3-encoder-signal.csv");
    const std::string strength = readFile(folder / "COM3-signal-strength.csv");
    EXPECT_TRUE(encoder.starts_with("record,xAD,yAD,angle,mag,")) << encoder.substr(0, 80);
    EXPECT_TRUE(strength.starts_with("record,position_counts,xAD,yAD,")) << strength.substr(0, 80);
    EXPECT_EQ(lines(encoder), member(run.json(), "capture", "encoder_records").toInt() + 1);
    EXPECT_EQ(lines(strength), member(run.json(), "capture", "strength_records").toInt() + 1);
    EXPECT_EQ(names(run.json()["report_files"]),
              (std::vector<std::string>{(folder / "COM3-encoder-signal.csv").string(),
                                        (folder / "COM3-signal-strength.csv").string(),
                                        (folder / "COM3-report.pdf").string(),
                                        (folder / "COM3-check.json").string()}));

    ASSERT_TRUE(fs::exists(folder / "COM3-report.pdf"));
    const std::string text = pdfText(folder / "COM3-report.pdf");
    for (const std::string part : {"Encoder Installation Report", "COM3, 38400 baud", "ZE70c", "Ann Smith",
                                   "Mill 4 X", GetParam().verdict}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << " not in\n" << text;
    }
    EXPECT_NE(text.find(std::string("Overall: ") + GetParam().verdict), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Cases, OrvexCheckReportFolder,
                         ::testing::Values(ReportCase{"Pass", {}, 0, "PASS"},
                                           ReportCase{"Fail", {"--offset-y", "-100"}, 1, "FAIL"}),
                         [](const auto& p) { return std::string(p.param.name); });

// The report folder is the one named, byte for byte, also when its name is not UTF-8 (a folder of an
// 8-bit code page on a shared drive); a link planted in it at a report file's name is replaced by
// the file, and what it points to is left alone.
TEST(OrvexCheck, ReportGoesToTheFolderNamedAndThroughNoLinkInIt) {
    ConfigHome home;
    SimulatorProcess sim(home, kMoving);
    ASSERT_TRUE(sim.published());
    const fs::path folder = home.path() / "r\xE9sultats";
    fs::create_directories(folder);
    const fs::path victim = home.path() / "victim.txt";
    { std::ofstream(victim) << "not a report"; }
    fs::create_symlink(victim, folder / "COM3-check.json");
    const CheckRun run =
        runCheck(home, {"--port", "3", "--json", "--capture", "1", "--report", folder.string()});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(readFile(victim), "not a report");
    EXPECT_FALSE(fs::is_symlink(folder / "COM3-check.json"));
    EXPECT_EQ(readFile(folder / "COM3-check.json"), run.out);
    for (const char* name : {"COM3-encoder-signal.csv", "COM3-signal-strength.csv", "COM3-report.pdf"}) {
        EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
    }
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(home.path())) {
        if (entry.is_directory() && entry.path().filename() != "orvex") {
            folders.push_back(entry.path().filename().string());
        }
    }
    EXPECT_EQ(folders, std::vector<std::string>{folder.filename().string()}) << "written under another name";
}

// The human summary: the electronics, a line per quantity and the verdict.
TEST(OrvexCheck, SummaryForAPerson) {
    ConfigHome home;
    SimulatorProcess sim(home, moving({"--offset-y", "-100"}));
    ASSERT_TRUE(sim.published());
    const CheckRun run = runCheck(home, {"--port", "3", "--capture", "1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.starts_with("ZE70c electronics found on COM3 at 38400 baud\n"
                                    "COM3: capturing the encoder signal for 1 s\n"
                                    "COM3: capturing the signal strength for 1 s\n"))
        << run.out;
    EXPECT_NE(run.out.find("  interpolation 4096, output frequency code 1 (7.2 MHz)\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("  offset_y "), std::string::npos) << run.out;
    EXPECT_TRUE(run.out.ends_with("verdict: fail (offset_y)\n")) << run.out;
}

TEST(OrvexCheck, HelpDocumentsEveryOptionAndExitStatus) {
    ConfigHome home;
    const CheckRun run = runCheck(home, {"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* part :
         {"--port N", "--interpolation N", "--frequency CODE", "--capture SECONDS", "--profile FILE",
          "--report DIR", "--operator NAME", "--axis NAME", "--json", "0  pass", "1  fail",
          "2  no electronics", "3  communication lost", "4  bad arguments"}) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part;
    }
}

} // namespace
