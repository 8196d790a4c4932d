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

// Samples as the status thread delivers them, `interval` seconds apart.
class Samples {
public:
    explicit Samples(float interval = 0.1f) : interval_(interval) {}

    IndexTracker::Change next(std::uint16_t status) {
        time_ += interval_;
        return tracker.update(status, time_);
    }
    void expect(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            const IndexTracker::Change change = next(step.status);
            if (step.text == nullptr) {
                EXPECT_FALSE(change.text.has_value())
                    << "sample " << sample_ << ": " << change.text->toStdString();
            } else {
                EXPECT_EQ(change.text, QString::fromLatin1(step.text)) << "sample " << sample_;
            }
            EXPECT_EQ(change.lamp, step.lamp) << "sample " << sample_;
            ++sample_;
        }
    }
    float time() const { return time_; }

    IndexTracker tracker;

private:
    float interval_;
    float time_ = 0.0f;
    int sample_ = 0;
};

const char* const kCentering = " centering index...";
const char* const kCentered = " index centered";
constexpr auto kGreen = IndexLamp::LimeGreen;
constexpr auto kGrey = IndexLamp::Grey;

TEST(IndexTracker, SettledFollowsTheAtIndexLatch) {
    Samples samples;
    samples.expect({{kNone, " not at index", kGrey},
                    {kAtIndex, " at index", kGreen},
                    {kNone, " at index", kGreen}, // latched
                    {kNone, " at index", kGreen}});
}

// Electronics whose index is centred report it as centred, with every crossing or all the time: a
// standing report that must not clear the latch, or the lamp shows a crossing for one sample at most.
TEST(IndexTracker, TheCentredReportOutsideACentringKeepsTheLatch) {
    for (const std::uint16_t standing : {kNone, kCentred}) {
        SCOPED_TRACE(standing);
        Samples samples;
        samples.expect({{standing, " not at index", kGrey},
                        {std::uint16_t(kAtIndex | kCentred), " at index", kGreen},
                        {standing, " at index", kGreen},
                        {standing, " at index", kGreen}});
        EXPECT_TRUE(samples.tracker.atIndex());
    }
}

TEST(IndexTracker, ClearingTheLatch) {
    Samples samples;
    samples.next(kAtIndex);
    samples.tracker.clearAtIndex();
    samples.expect({{kNone, " not at index", kGrey}});
}

TEST(IndexTracker, CentringBlinksGreenGreenGrey) {
    Samples samples;
    samples.tracker.startCentring();
    samples.expect({{kCentring, kCentering, kGreen},
                    {kCentring, kCentering, {}}, // stays green
                    {kCentring, kCentering, kGrey},
                    {kCentring, kCentering, kGreen},
                    {kCentring, kCentering, {}},
                    {kCentring, kCentering, kGrey}});
    EXPECT_TRUE(samples.tracker.centring());
    EXPECT_FALSE(samples.tracker.settled());
}

// " index centered" stays for sixteen samples, and however fast they come for three seconds, so the
// technician at the machine can read it.
TEST(IndexTracker, CentredTextStaysSixteenSamplesAndThreeSeconds) {
    for (const float interval : {0.5f, 0.02f}) {
        SCOPED_TRACE(interval);
        Samples samples(interval);
        samples.tracker.startCentring();
        samples.next(kCentring);
        samples.expect({{kCentred, kCentered, kGreen}});
        const float shownAt = samples.time();
        int quiet = 0; // samples after it that leave the text
        float lastQuiet = shownAt;
        while (quiet < 1000 && !samples.next(kNone).text) {
            ++quiet;
            lastQuiet = samples.time();
        }
        EXPECT_GE(quiet, IndexTracker::kSettleSamples);
        EXPECT_GE(lastQuiet - shownAt, IndexTracker::kCentredTextSeconds);
        if (interval * IndexTracker::kSettleSamples > IndexTracker::kCentredTextSeconds) {
            EXPECT_EQ(quiet, IndexTracker::kSettleSamples);
        } else {
            EXPECT_LT(lastQuiet - shownAt, IndexTracker::kCentredTextSeconds + 2 * interval);
        }
        EXPECT_TRUE(samples.tracker.settled());
        EXPECT_FALSE(samples.tracker.centring());
    }
}

TEST(IndexTracker, CentredWhilePassingTheIndex) {
    Samples samples;
    samples.tracker.startCentring();
    samples.expect({{kCentring, kCentering, kGreen},
                    {kAtIndex, nullptr, {}}, // at index during a centring: latched, nothing shown
                    {kAtIndex | kCentred, kCentered, kGreen}});
    EXPECT_FALSE(samples.tracker.atIndex()) << "the lamp starts afresh after a centring";
    EXPECT_FALSE(samples.tracker.centring());
}

// The scale moving back and forth over the index after a centring, as at the machine: the crossing
// during the centred text is kept, and every later one latches the lamp again.
TEST(IndexTracker, TheLampLatchesAgainAfterACentring) {
    Samples samples(0.05f);
    samples.tracker.startCentring();
    samples.next(kCentring);
    samples.expect({{kAtIndex | kCentred, kCentered, kGreen}, {kNone, nullptr, {}}});
    while (!samples.tracker.settled()) {
        samples.expect({{kNone, nullptr, {}}});
    }
    samples.expect({{kNone, " not at index", kGrey},
                    {kAtIndex | kCentred, " at index", kGreen},
                    {kNone, " at index", kGreen},
                    {kCentred, " at index", kGreen},
                    {kNone, " at index", kGreen}});
}

TEST(IndexTracker, ACrossingWhileTheCentredTextShowsIsShownAfterIt) {
    Samples samples;
    samples.tracker.startCentring();
    samples.expect({{kCentred, kCentered, kGreen}, {kAtIndex | kCentred, nullptr, {}}});
    while (!samples.tracker.settled()) {
        samples.expect({{kNone, nullptr, {}}});
    }
    samples.expect({{kNone, " at index", kGreen}});
}

TEST(IndexTracker, CentredBitsWhileSettlingCountTowardsSettled) {
    Samples samples(1.0f);
    samples.tracker.startCentring();
    samples.next(kCentred); // ends the centring
    for (int i = 0; i < IndexTracker::kSettleSamples - 1; ++i) {
        samples.next(i % 2 == 0 ? kCentred : kNone);
    }
    EXPECT_FALSE(samples.tracker.settled());
    samples.next(kCentred);
    EXPECT_TRUE(samples.tracker.settled());
    EXPECT_EQ(samples.tracker.counter(), 0);
}

TEST(IndexTracker, CentringStartedButNeverReportedSettlesAfterSixteenSamples) {
    Samples samples(0.01f);
    samples.tracker.startCentring();
    for (int i = 0; i < IndexTracker::kSettleSamples; ++i) {
        samples.expect({{kNone, nullptr, {}}});
    }
    EXPECT_TRUE(samples.tracker.settled());
    EXPECT_FALSE(samples.tracker.centring());
    samples.expect({{kNone, " not at index", kGrey}});
}

TEST(IndexTracker, AClockThatStartsAgainEndsTheCentredText) {
    IndexTracker tracker;
    tracker.startCentring();
    tracker.update(kCentred, 100.0f);
    for (int i = 0; i < IndexTracker::kSettleSamples; ++i) {
        tracker.update(kNone, 0.1f * static_cast<float>(i)); // a new acquisition from 0
    }
    EXPECT_TRUE(tracker.settled());
}

TEST(IndexTracker, ResetIsTheStartUpState) {
    Samples samples;
    samples.tracker.startCentring();
    samples.next(kAtIndex);
    samples.tracker.reset();
    EXPECT_TRUE(samples.tracker.settled());
    EXPECT_FALSE(samples.tracker.centring());
    EXPECT_FALSE(samples.tracker.atIndex());
    EXPECT_EQ(samples.tracker.counter(), 0);
}

} // namespace
