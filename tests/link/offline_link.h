// A link whose port is never opened, with its window side recorded and its clock the test's: for what
// the link and its threads do with the rings alone. Every test ends with no thread running and no
// call to the window made off the GUI thread.
#pragma once

#include "event_loop.h"
#include "fake_clock.h"
#include "link/electronics_link.h"
#include "recording_window.h"

#include <gtest/gtest.h>
#include <memory>

namespace orvex::test {

inline constexpr int kUnusedPort = 250; // never opened: these tests make no device calls

template <typename Base = ::testing::Test>
class OfflineLinkTest : public Base {
protected:
    void SetUp() override {
        link = std::make_unique<orvex::link::ElectronicsLink>(kUnusedPort, window.side(), &clock);
    }
    void TearDown() override {
        link->RequestStop();
        ASSERT_TRUE(runUntil([&] { return !link->IsAcquiring(); }));
        link.reset();
        EXPECT_FALSE(window.offGuiThread);
    }

    RecordingWindow window;
    FakeClock clock;
    std::unique_ptr<orvex::link::ElectronicsLink> link;
};

} // namespace orvex::test
