#include "eval/status/index_tracker.h"

#include <gtest/gtest.h>
#include <vector>

using namespace orvex::status;

namespace {

using orvex::status::IndexLamp;
using orvex::status::IndexTracker;

constexpr std::uint16_t kNone = 0;
constexpr std::uint16_t kAtIndex = 0x0200;
constexpr std::uint16_t kCentred = 0x0400;
constexpr std::uint16_t kCentring = 0x0800;

// What a sample should change; nullptr / no lamp: left as it is.
struct Step {
    std::uint16_t status;
    const char* text;
    std::optional<IndexLamp> lamp;
};

void expectSequence(IndexTracker& tracker, const std::vector<Step>& steps) {
    int sample = 0;
    for (const Step& step : steps) {
        const IndexTracker::Change change = tracker.update(step.status);
        if (step.text == nullptr) {
            EXPECT_FALSE(change.text.has_value())
                << "sample " << sample << ": " << change.text->toStdString();
        } else {
            EXPECT_EQ(change.text, QString::fromLatin1(step.text)) << "sample " << sample;
        }
        EXPECT_EQ(change.lamp, step.lamp) << "sample " << sample;
        ++sample;
    }
}

const char* const kCentering = " centering index...";
constexpr auto kGreen = IndexLamp::LimeGreen;
constexpr auto kGrey = IndexLamp::Grey;

TEST(IndexTracker, SettledFollowsTheAtIndexLatch) {
    IndexTracker tracker;
    expectSequence(tracker, {{kNone, " not at index", kGrey},
                             {kAtIndex, " at index", kGreen},
                             {kNone, " at index", kGreen}, // latched
                             {kCentred, nullptr, {}},      // clears the latch, shows nothing itself
                             {kNone, " not at index", kGrey}});
}

TEST(IndexTracker, AtIndexAndCentredTogetherShowAtIndexOnce) {
    IndexTracker tracker;
    expectSequence(tracker, {{kAtIndex | kCentred, " at index", kGreen}, {kNone, " not at index", kGrey}});
}

TEST(IndexTracker, ClearingTheLatch) {
    IndexTracker tracker;
    tracker.update(kAtIndex);
    tracker.clearAtIndex();
    expectSequence(tracker, {{kNone, " not at index", kGrey}});
}

TEST(IndexTracker, CentringBlinksGreenGreenGrey) {
    IndexTracker tracker;
    tracker.startCentring();
    expectSequence(tracker, {{kCentring, kCentering, kGreen},
                             {kCentring, kCentering, {}}, // stays green
                             {kCentring, kCentering, kGrey},
                             {kCentring, kCentering, kGreen},
                             {kCentring, kCentering, {}},
                             {kCentring, kCentering, kGrey}});
    EXPECT_TRUE(tracker.centring());
    EXPECT_FALSE(tracker.settled());
}

TEST(IndexTracker, CentredTextStaysSixteenSamples) {
    IndexTracker tracker;
    tracker.startCentring();
    tracker.update(kCentring);
    std::vector<Step> steps{{kCentred, " index centered", kGreen}};
    for (int i = 0; i < IndexTracker::kSettleSamples; ++i) {
        steps.push_back({kNone, nullptr, {}});
    }
    steps.push_back({kNone, " not at index", kGrey});
    expectSequence(tracker, steps);
    EXPECT_TRUE(tracker.settled());
    EXPECT_FALSE(tracker.centring());
}

TEST(IndexTracker, CentredWhilePassingTheIndex) {
    IndexTracker tracker;
    tracker.startCentring();
    expectSequence(tracker, {{kCentring, kCentering, kGreen},
                             {kAtIndex, nullptr, {}}, // at index during a centring: latched, nothing shown
                             {kAtIndex | kCentred, " index centered", kGreen}});
    EXPECT_FALSE(tracker.atIndex());
    EXPECT_FALSE(tracker.centring());
}

TEST(IndexTracker, CentredBitsWhileSettlingCountTowardsSettled) {
    IndexTracker tracker;
    tracker.startCentring();
    tracker.update(kCentred); // ends the centring
    for (int i = 0; i < IndexTracker::kSettleSamples - 1; ++i) {
        tracker.update(i % 2 == 0 ? kCentred : kNone);
    }
    EXPECT_FALSE(tracker.settled());
    tracker.update(kCentred);
    EXPECT_TRUE(tracker.settled());
    EXPECT_EQ(tracker.counter(), 0);
}

TEST(IndexTracker, CentringStartedButNeverReportedSettlesAfterSixteenSamples) {
    IndexTracker tracker;
    tracker.startCentring();
    for (int i = 0; i < IndexTracker::kSettleSamples; ++i) {
        expectSequence(tracker, {{kNone, nullptr, {}}});
    }
    EXPECT_TRUE(tracker.settled());
    EXPECT_FALSE(tracker.centring());
    expectSequence(tracker, {{kNone, " not at index", kGrey}});
}

TEST(IndexTracker, AtIndexIsShownEvenWhileSettling) {
    IndexTracker tracker;
    tracker.startCentring();
    tracker.update(kCentred);
    expectSequence(tracker, {{kAtIndex, " at index", kGreen}, {kNone, nullptr, {}}});
}

TEST(IndexTracker, ResetIsTheStartUpState) {
    IndexTracker tracker;
    tracker.startCentring();
    tracker.update(kAtIndex);
    tracker.reset();
    EXPECT_TRUE(tracker.settled());
    EXPECT_FALSE(tracker.centring());
    EXPECT_FALSE(tracker.atIndex());
    EXPECT_EQ(tracker.counter(), 0);
}

} // namespace
