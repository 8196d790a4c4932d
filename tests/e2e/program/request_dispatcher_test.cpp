// The dispatcher on its own: one pending slot, the link asked to stop on every post, no serving
// while a thread is alive, and a post made while a request is served kept for the next turn.
#include "main/control/request_dispatcher.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>
#include <vector>

using namespace orvex::main;

namespace orvex::test {
namespace {

using R = ReadWriteRequest;

class DispatcherTest : public ::testing::Test {
protected:
    DispatcherTest()
        : dispatcher({[this] { ++stopRequests; }, [this] { return threadAlive; },
                      [this](R request) {
                          served.push_back(request);
                          if (onServe) {
                              onServe(request);
                          }
                      }}) {}

    RequestDispatcher dispatcher;
    int stopRequests = 0;
    bool threadAlive = false;
    std::vector<R> served;
    std::function<void(R)> onServe;
};

TEST_F(DispatcherTest, ANewerPostReplacesTheWaitingOneAndOnlyItIsServed) {
    dispatcher.PostRequest(R::Stop, 200);
    dispatcher.PostRequest(R::Back, 200);
    EXPECT_EQ(stopRequests, 2);
    EXPECT_EQ(dispatcher.pending(), R::Back);
    EXPECT_TRUE(dispatcher.armed());
    ASSERT_TRUE(runUntil([this] { return !served.empty(); }, std::chrono::seconds(5)));
    runFor(std::chrono::milliseconds(300));
    EXPECT_EQ(served, std::vector<R>{R::Back});
    EXPECT_FALSE(dispatcher.armed());
    EXPECT_EQ(dispatcher.pending(), R::None);
}

TEST_F(DispatcherTest, WhileAThreadIsAliveTheRequestWaitsAndTheThreadIsAskedAgainToEnd) {
    threadAlive = true;
    dispatcher.PostRequest(R::ShowInfo, 300);
    EXPECT_EQ(dispatcher.interval(), 300);
    dispatcher.ReadWriteTimerTimer();
    dispatcher.ReadWriteTimerTimer();
    EXPECT_TRUE(served.empty());
    EXPECT_TRUE(dispatcher.armed()) << "the timer keeps polling at the delay of the post";
    EXPECT_EQ(stopRequests, 3);
    threadAlive = false;
    dispatcher.ReadWriteTimerTimer();
    EXPECT_EQ(served, std::vector<R>{R::ShowInfo});
    EXPECT_FALSE(dispatcher.armed());
}

TEST_F(DispatcherTest, APostMadeWhileARequestIsServedIsServedNext) {
    onServe = [this](R request) {
        if (request == R::LoadData) {
            dispatcher.PostRequest(R::Stop, 200); // a body ends with a post (a loaded file is stopped)
        }
    };
    dispatcher.PostRequest(R::LoadData, 300);
    dispatcher.ReadWriteTimerTimer();
    EXPECT_EQ(dispatcher.pending(), R::Stop);
    EXPECT_TRUE(dispatcher.armed());
    dispatcher.ReadWriteTimerTimer();
    EXPECT_EQ(served, (std::vector<R>{R::LoadData, R::Stop}));
}

TEST_F(DispatcherTest, TheTimerFiringWithNothingPendingDoesNothing) {
    dispatcher.ReadWriteTimerTimer();
    EXPECT_TRUE(served.empty());
    EXPECT_EQ(stopRequests, 0);
}

} // namespace
} // namespace orvex::test
