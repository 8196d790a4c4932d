// Center Index with the scale going back and forth over the index, as a technician does it: the text
// " index centered" stays readable, and afterwards the index lamp latches again at every crossing and
// stays green after the sensor has moved on. Whole program offscreen against the simulated
// electronics; what the display shows is judged against the status words the program kept.
#include "link/electronics_link.h"
#include "main/form_components.h"
#include "main/main_form.h"
#include "support/program_fixture.h"
#include "widgets/lamp_shape.h"
#include "widgets/value_box.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace orvex::link;

namespace orvex::test {
namespace {

constexpr std::uint32_t kAtIndexBit = 0x0200;

class IndexLamp : public ProgramTest {
protected:
    QString indexText() { return form().components().IndexBox->text(); }
    bool lampGreen() { return form().components().IndexShape->colour() == QColor(0, 255, 0); }
    float sampleTime() { return link()->ringState(DataSet::SetupStatus).totalTime; }
    // The status word of the newest sample shown (no thread is alive).
    std::uint32_t lastStatus() {
        const RingState& state = link()->ringState(DataSet::SetupStatus);
        const int slot =
            state.writeIndex > 0 ? state.writeIndex - 1 : link()->ringSize(DataSet::SetupStatus) - 1;
        return link()->setupStatusRing().status[static_cast<std::size_t>(slot)];
    }
};

TEST_F(IndexLamp, LatchesAgainAfterACentring) {
    ze70sim::Config config = simConfig();
    config.pacing = true;
    // The sensor rests on the index (at 0) while the centring runs and ends there, then the scale goes
    // twenty periods back and forth, crossing the index every second.
    config.motion.kind = ze70sim::MotionKind::Script;
    config.motion.script = {{0.0, 0.0}, {15.0, 0.0}, {15.5, 10.0}};
    for (int swing = 0; swing < 60; ++swing) {
        config.motion.script.push_back({16.5 + swing, swing % 2 == 0 ? -10.0 : 10.0});
    }
    config.centringSeconds = 0.3;
    startLive(config);

    answers.answer(QStringLiteral("OK"));
    click("CenterIndexButton");
    ASSERT_TRUE(runUntil([this] { return indexText() == QStringLiteral(" index centered"); },
                         std::chrono::seconds(30)))
        << indexText().toStdString();
    const float centredAt = sampleTime();
    ASSERT_TRUE(runUntil([this] { return indexText() != QStringLiteral(" index centered"); },
                         std::chrono::seconds(30)));
    EXPECT_GE(sampleTime() - centredAt, 2.9f) << "\" index centered\" was not readable for three seconds";

    // Crossings after the centring: the lamp turns green and stays so between them.
    ASSERT_TRUE(runUntil([this] { return indexText() == QStringLiteral(" at index") && lampGreen(); },
                         std::chrono::seconds(30)));
    // The swings have begun: the sensor has left the index it rested on.
    ASSERT_TRUE(runUntil([this] { return std::abs(sim->scalePosition()) > 3.0; }, std::chrono::seconds(40)));
    runFor(std::chrono::milliseconds(1500)); // a crossing or two
    for (int attempt = 0; attempt < 20; ++attempt) {
        click("StopButton");
        ASSERT_TRUE(runUntilServed());
        ASSERT_TRUE(runUntil([this] { return !acquiring(); }));
        if ((lastStatus() & kAtIndexBit) == 0) {
            break; // the newest sample is away from the index
        }
        click("AcquireButton");
        runFor(std::chrono::milliseconds(200));
    }
    ASSERT_EQ(lastStatus() & kAtIndexBit, 0u) << "the scale never left the index";
    EXPECT_EQ(indexText(), QStringLiteral(" at index")) << "the lamp did not latch after the centring";
    EXPECT_TRUE(lampGreen());
}

} // namespace
} // namespace orvex::test
