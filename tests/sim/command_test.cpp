// The ze70sim command as a process: help, argument errors, publishing and ending on a signal.
#include "sim_fixture.hpp"
#include "support/child_process.h"

#include <csignal>
#include <gtest/gtest.h>

namespace ze70sim::testing {
namespace {

using std::chrono::milliseconds;

// A running ze70sim with its output in a file.
class Command : public orvex::test::ChildProcess {
public:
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

TEST(CommandProcess, BadArgumentsFailWithAMessage) {
    TemporaryConfigHome home;
    Command command({"--port", "1", "--baud", "4800"}, home.path() / "out.txt");
    ASSERT_TRUE(command.started());
    EXPECT_EQ(command.wait(), 2);
    EXPECT_NE(fileText(home.path() / "out.txt").find("--baud"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(home.portMap()));
}

class EndingSignal : public ::testing::TestWithParam<int> {};

TEST_P(EndingSignal, PublishesAnswersAndRemovesTheLinkOnTheSignal) {
    TemporaryConfigHome home;
    const auto link = home.portMap() / "com21";
    Command command({"--port", "21", "--type", "x", "--no-pacing"}, home.path() / "out.txt");
    ASSERT_TRUE(command.started());
    ASSERT_TRUE(eventually([&] { return std::filesystem::is_symlink(link); }, milliseconds(5000)));
    {
        PtyClient client(link, 38400);
        const Bytes reply = client.exchange(frame(0x51, word(0x20)), 8);
        ASSERT_EQ(reply.size(), 8u);
        EXPECT_EQ(reply[4] | (reply[5] << 8), 0x0421);
    }
    command.signal(GetParam());
    EXPECT_EQ(command.wait(), 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
    EXPECT_NE(fileText(home.path() / "out.txt").find("COM21"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, ::testing::Values(SIGINT, SIGTERM));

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
        PtyClient client(entry, 38400);
        EXPECT_EQ(client.exchange({0x80}, 1), Bytes{0x90});
    }
    command.signal(SIGTERM);
    EXPECT_EQ(command.wait(), 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(entry)));
}

} // namespace
} // namespace ze70sim::testing
