// The ze70sim command as a process: help, argument errors, publishing and ending on a signal.
#include "sent_log_csv.hpp"
#include "sim_fixture.hpp"
#include "support/child_process.h"

#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>

namespace ze70sim::testing {
namespace {

using std::chrono::milliseconds;

// A running ze70sim with its output in a file.
class Command : public orvex::test::ChildProcess {
public:
    // Each test points the output at a file inside its own temporary home, so the text stays
    // readable after the process has ended and goes away with the home.
    Command(const std::vector<std::string>& args, const std::filesystem::path& output)
        : ChildProcess(ZE70SIM_COMMAND, args, output) {}
};

using orvex::test::fileText;

TEST(CommandProcess, HelpPrintsUsageAndSucceeds) {
    TemporaryConfigHome home;
    Command command({"--help"}, home.path() / "out.txt");
    ASSERT_TRUE(command.started());
    EXPECT_EQ(command.wait(), 0);
    EXPECT_NE(fileText(home.path() / "out.txt").find("Usage: ze70sim --port N"), std::string::npos);
}

// Exit status 2 sets a rejected command line apart from success. The message must name the option
// at fault, and the port map must not even have been created: arguments are checked before
// anything is published.
TEST(CommandProcess, BadArgumentsFailWithAMessage) {
    TemporaryConfigHome home;
    Command command({"--port", "1", "--baud", "4800"}, home.path() / "out.txt");
    ASSERT_TRUE(command.started());
    EXPECT_EQ(command.wait(), 2);
    EXPECT_NE(fileText(home.path() / "out.txt").find("--baud"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(home.portMap()));
}

class EndingSignal : public ::testing::TestWithParam<int> {};

// The link is checked with symlink_status, which does not follow it. A plain exists() would also
// be false for a leftover link whose target is gone, so it could not tell removal from dangling.
TEST_P(EndingSignal, PublishesAnswersAndRemovesTheLinkOnTheSignal) {
    TemporaryConfigHome home;
    const auto link = home.portMap() / "com21";
    Command command({"--port", "21", "--type", "x", "--no-pacing"}, home.path() / "out.txt");
    ASSERT_TRUE(command.started());
    // The child starts at its own pace, so the link may appear late. Opening the port before this
    // wait succeeds would race with the start.
    ASSERT_TRUE(eventually([&] { return std::filesystem::is_symlink(link); }, milliseconds(5000)));
    {
        PtyClient client(link, 38400);
        const Bytes reply = client.exchange(frame(0x51, word(0x20)), 8);
        ASSERT_EQ(reply.size(), 8u);
        // The data word is sent low byte first in bytes 4 and 5: 21 04 gives 0x0421, the version
        // answered for type x.
        EXPECT_EQ(reply[4] | (reply[5] << 8), 0x0421);
    }
    command.signal(GetParam());
    EXPECT_EQ(command.wait(), 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
    EXPECT_NE(fileText(home.path() / "out.txt").find("COM21"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, ::testing::Values(SIGINT, SIGTERM));

// Two checks tell the states apart: is_symlink looks at the entry itself, exists follows it to the
// device. The waits must run in this order, since each one looks for the change that comes after
// the state the previous one found.
TEST(CommandProcess, UnplugsAndPlugsInAgainAtTheGivenTimes) {
    TemporaryConfigHome home;
    const auto entry = home.portMap() / "com22";
    Command command({"--port", "22", "--no-pacing", "--disconnect-after", "1", "--reconnect-after", "2"},
                    home.path() / "out.txt");
    ASSERT_TRUE(command.started());
    ASSERT_TRUE(eventually([&] { return std::filesystem::is_symlink(entry); }, milliseconds(5000)));
    // Unplugged: the entry stays and leads nowhere.
    ASSERT_TRUE(eventually([&] { return !std::filesystem::exists(entry); }, milliseconds(5000)));
    EXPECT_TRUE(std::filesystem::is_symlink(entry));
    // Plugged in again: the same entry leads to a line that answers.
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(entry); }, milliseconds(5000)));
    {
        // A new client is opened through the entry, because the line that was there before the
        // unplugging is gone.
        PtyClient client(entry, 38400);
        EXPECT_EQ(client.exchange({0x80}, 1), Bytes{0x90});
    }
    command.signal(SIGTERM);
    EXPECT_EQ(command.wait(), 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(entry)));
}

// The sent log as a file: a line for every answer the client received, as it received it.
TEST(CommandProcess, WritesTheSentLogAsTheLineRuns) {
    TemporaryConfigHome home;
    const auto entry = home.portMap() / "com23";
    const auto log = home.path() / "sent.csv";
    // A y level of 600 differs from the x level, which is left at its default, so swapped columns
    // in the log would show up.
    Command command({"--port", "23", "--no-pacing", "--level-y", "600", "--sent-log", log.string()},
                    home.path() / "out.txt");
    ASSERT_TRUE(command.started());
    ASSERT_TRUE(eventually([&] { return std::filesystem::is_symlink(entry); }, milliseconds(5000)));
    Bytes received;
    {
        PtyClient client(entry, 38400);
        // The order of these requests fixes the rows checked below: row 0 is the answer to the
        // sync, row 1 the register reply, row 2 the answer to the stream start, and records begin
        // at row 3.
        EXPECT_EQ(client.exchange({0x80}, 1), Bytes{0x90});
        EXPECT_EQ(client.exchange(frame(0x51, word(0x20)), 8).size(), 8u);
        client.write(streamStart(0x65, {0x65, 0x64}));
        // One answer byte, then 20 records of 6 bytes each: two lead bytes and two data words, 121
        // bytes in all.
        received = client.read(1 + 6 * 20, milliseconds(5000));
        client.write({0xA5});
        // The sent log reaches the file while the line runs.
        EXPECT_TRUE(eventually([&] { return fileText(log).find(",record,") != std::string::npos; },
                               milliseconds(5000)));
    }
    command.signal(SIGTERM);
    EXPECT_EQ(command.wait(), 0);

    std::istringstream lines(fileText(log));
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, sentLogCsvHeader());
    std::vector<std::string> rows;
    while (std::getline(lines, line)) {
        rows.push_back(line);
    }
    // At least 23 rows, not exactly: the stream may send more records than the 20 the client
    // reads.
    ASSERT_GE(rows.size(), 3u + 20u);
    EXPECT_EQ(rows[0].substr(0, 6), "0,ack,");
    EXPECT_EQ(rows[1].substr(0, 8), "1,reply,");
    EXPECT_NE(rows[1].find(",0415,"), std::string::npos) << rows[1];
    EXPECT_EQ(rows[2].substr(0, 6), "2,ack,");
    // The first 20 records as the client received them: xAD and yAD in the values column.
    ASSERT_EQ(received.size(), 1u + 6 * 20);
    for (std::size_t i = 0; i < 20; ++i) {
        // Skips the answer byte, the earlier records and the two lead bytes, then joins word k low
        // byte first. For i = 1 and k = 1 the bytes are received[11] and received[12].
        const auto word = [&](std::size_t k) {
            return received[1 + 6 * i + 2 + 2 * k] | (received[1 + 6 * i + 3 + 2 * k] << 8);
        };
        char values[16];
        // The text takes 11 characters and the terminator, which fits in 16. The commas at both
        // ends make the search match the whole column, not part of a longer one.
        std::snprintf(values, sizeof values, ",%04X %04X,", word(0), word(1));
        EXPECT_NE(rows[3 + i].find(",record,"), std::string::npos) << rows[3 + i];
        EXPECT_NE(rows[3 + i].find(values), std::string::npos) << rows[3 + i] << " against " << values;
        EXPECT_NE(rows[3 + i].find(",1140.00,600.00,"), std::string::npos) << rows[3 + i];
    }
}

} // namespace
} // namespace ze70sim::testing
