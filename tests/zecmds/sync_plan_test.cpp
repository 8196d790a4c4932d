// The one re-synchronisation loop (ze70_sync.hpp) that the library, the link and the acquisition
// threads share: each plan's attempts, time-out, purges and the restored port settings.
#include "support/line_fixture.hpp"
#include "support/system_call_override.hpp"
#include "ze70_sync.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <poll.h>

namespace {

using namespace zecmds_test;

// The longest wait the port asked poll() for while the seam was in place.
std::atomic<int> gLongestPollMs{0};

// A port clock that stands still: a read waits for its bytes however late the peer's thread runs.
std::chrono::steady_clock::time_point heldClock() {
    static const auto held = std::chrono::steady_clock::now();
    return held;
}

int pollRecordingItsWait(pollfd* fds, nfds_t count, int timeoutMs) {
    int longest = gLongestPollMs.load();
    while (timeoutMs > longest && !gLongestPollMs.compare_exchange_weak(longest, timeoutMs)) {
    }
    return SystemCallOverride::real().poll(fds, count, timeoutMs);
}

class SyncPlanTest : public LineFixture {
protected:
    static constexpr int32_t kOwnTimeoutMs = 700;
    static constexpr int32_t kOwnBaud = 9600;

    void SetUp() override {
        LineFixture::SetUp();
        ASSERT_EQ(ConfigPort(kPort, kOwnTimeoutMs, kOwnBaud), 0);
    }

    void expectOwnSettingsBack(const char* what) {
        int32_t timeout = 0;
        int32_t baud = 0;
        ASSERT_EQ(GetPortConfig(kPort, &timeout, &baud), 0) << what;
        EXPECT_EQ(timeout, kOwnTimeoutMs) << what;
        EXPECT_EQ(baud, kOwnBaud) << what;
    }
};

struct NamedPlan {
    const char* name;
    ze70::SyncPlan plan;
};

const std::vector<NamedPlan>& plans() {
    using ze70::SyncPurge;
    static const std::vector<NamedPlan> all{
        {"commands", ze70::kCommandSync},
        {"library DoSynchronize",
         {ze70::kCommandSyncTimeoutMs, ze70::kSyncAttempts, SyncPurge::BeforeFirstAndAfterEachFailure}},
        {"streaming threads",
         {ze70::kAcquisitionSyncTimeoutMs, ze70::kSyncAttempts, SyncPurge::BeforeEachAttempt}},
        {"polling threads",
         {ze70::kAcquisitionSyncTimeoutMs, ze70::kSyncAttempts, SyncPurge::BeforeFirstAndAfterEachFailure}},
        {"three attempts", {20, 3, SyncPurge::BeforeEachAttempt}},
    };
    return all;
}

TEST_F(SyncPlanTest, EveryPlanStopsAtTheFirstAnswerAndGivesItsSettingsBack) {
    SystemCallOverride seam;
    seam.calls().now = heldClock;
    for (const auto& [name, plan] : plans()) {
        bool answered = false;
        // The first attempt gets a wrong byte, the second the answer.
        const Bytes sent =
            exchange({{kSync, hex("00")}, {kSync, kAck}}, [&] { answered = ze70::synchronise(kPort, plan); });
        EXPECT_TRUE(answered) << name;
        EXPECT_EQ(toHex(sent), "80 80") << name;
        expectOwnSettingsBack(name);
    }
}

TEST_F(SyncPlanTest, ASilentLineGetsThePlansAttemptsEachWithinThePlansTimeout) {
    SystemCallOverride seam;
    seam.calls().poll = pollRecordingItsWait;
    for (const auto& [name, plan] : plans()) {
        // A late answer from before is cleared, never taken for the answer to an attempt.
        peer_.send(kAck);
        pollfd waiting{peer_.slaveFd(), POLLIN, 0};
        ASSERT_EQ(SystemCallOverride::real().poll(&waiting, 1, 5000), 1) << name << ": the byte is there";
        gLongestPollMs = 0;
        bool answered = true;
        const auto attempts = static_cast<std::size_t>(plan.attempts);
        const Bytes sent =
            exchange({{repeated(0x80, attempts), {}}}, [&] { answered = ze70::synchronise(kPort, plan); });
        EXPECT_FALSE(answered) << name;
        EXPECT_EQ(toHex(sent), toHex(repeated(0x80, attempts))) << name;
        EXPECT_GT(gLongestPollMs.load(), 0) << name;
        EXPECT_LE(gLongestPollMs.load(), plan.timeoutMs) << name << ": the port's own time-out was used";
        expectOwnSettingsBack(name);
    }
}

TEST_F(SyncPlanTest, AClosedPortSendsNothing) {
    ClosePort(kPort);
    EXPECT_FALSE(ze70::synchronise(kPort, ze70::kCommandSync));
    EXPECT_EQ(toHex(peer_.drain(20)), "");
}

} // namespace
