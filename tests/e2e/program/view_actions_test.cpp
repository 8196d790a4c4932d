// Acquire, Stop, Back and View on the displays, the window titles they give, the display switches
// with their disabled controls, the engineering display, and the dispatcher's single pending slot
// in the running program.
#include "dialogs/engineering_display.h"
#include "main/form_components.h"
#include "main/main_form.h"
#include "support/program_fixture.h"
#include "widgets/speed_button.h"

#include <gtest/gtest.h>

using namespace orvex::core;
using namespace orvex::link;
using namespace orvex::main;

namespace orvex::test {
namespace {

const QString kLive = QStringLiteral("Tessel Orvex Software - Displaying Live Data");
const QString kStopped = QStringLiteral("Tessel Orvex Software - Data Display Stopped");
const QString kBuffered = QStringLiteral("Tessel Orvex Software - Viewing Buffered Data");

// A click acts in two steps that these tests check separately: it changes the view state and posts
// a request at once, and the request is served later, which changes the title. Checks between
// click() and runUntilServed() see the first step, those after it the second.
class ViewActionsTest : public ProgramTest {
protected:
    // Live status samples for a while, so there is something to step back over and replay.
    void collectSamples(int count) {
        // writeIndex grows only while samples come in, so call this on a live display. A failed
        // ASSERT leaves just this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(
            runUntil([this, count] { return link()->ringState(DataSet::SetupStatus).writeIndex >= count; }));
    }
    void stopAndServe() {
        ASSERT_NO_FATAL_FAILURE(click("StopButton"));
        ASSERT_TRUE(runUntilServed());
        // A served Stop does not mean that the acquisition has already ended, so that is waited
        // for separately.
        ASSERT_TRUE(runUntil([this] { return !acquiring(); }));
    }
    // Each data set has a flag of its own, so this tells which display's acquisition runs, where
    // acquiring() is asked without naming one.
    bool threadOf(DataSet d) { return link()->ringState(d).threadActive.load(); }
};

TEST_F(ViewActionsTest, StopThenAcquireChangeTheTitleAndTheAcquisition) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    EXPECT_EQ(title(), kLive);
    ASSERT_NO_FATAL_FAILURE(click("StopButton"));
    // The view state is already Stopped while the request still waits; the title follows once it
    // is served.
    EXPECT_EQ(state().views.of(DisplayMode::StatusAndSetup), ViewState::Stopped);
    EXPECT_EQ(controller().dispatcher().pending(), ReadWriteRequest::Stop);
    ASSERT_TRUE(runUntilServed());
    EXPECT_EQ(title(), kStopped);
    ASSERT_TRUE(runUntil([this] { return !acquiring(); }));

    ASSERT_NO_FATAL_FAILURE(click("AcquireButton"));
    // No runUntilServed() comes before this check, unlike after Stop.
    EXPECT_EQ(title(), kLive) << "Acquire is served at once";
    EXPECT_TRUE(acquiring());
    EXPECT_EQ(state().views.of(DisplayMode::StatusAndSetup), ViewState::Live);
}

TEST_F(ViewActionsTest, BackStepsTheStoppedDisplayBackAndViewReplaysUntilItEndsAsAStop) {
    // The line paced as the electronics pace it: the replay then takes about as long as the samples
    // took to come in.
    ze70sim::Config config = simConfig();
    config.pacing = true;
    ASSERT_NO_FATAL_FAILURE(startLive(config));
    // More than 1.5 s of samples make the replay last long enough for the checks made while it
    // runs; a very short one could end before them.
    ASSERT_TRUE(runUntil([this] { return link()->ringState(DataSet::SetupStatus).totalTime > 1.5f; }));
    ASSERT_NO_FATAL_FAILURE(stopAndServe());
    // Taken after the stop, when no more samples are written, so it is a firm upper limit for how
    // far Back can step.
    const int held = link()->ringState(DataSet::SetupStatus).writeIndex;

    ASSERT_NO_FATAL_FAILURE(click("ReviewButton"));
    EXPECT_TRUE(state().commandPending);
    ASSERT_TRUE(runUntilServed());
    EXPECT_EQ(title(), kStopped);
    EXPECT_EQ(state().views.of(DisplayMode::StatusAndSetup), ViewState::Stopped);
    // Back must move by at least one sample but not past what the buffer holds: with 30 samples
    // written, 1 to 30 would pass.
    EXPECT_GT(link()->ringState(DataSet::SetupStatus).backCount, 0);
    EXPECT_LE(link()->ringState(DataSet::SetupStatus).backCount, held);

    ASSERT_NO_FATAL_FAILURE(click("FastButton"));
    EXPECT_EQ(state().views.of(DisplayMode::StatusAndSetup), ViewState::Buffered);
    // Back sets commandPending with its click, while View leaves it clear although its request is
    // still to be served.
    EXPECT_FALSE(state().commandPending);
    ASSERT_TRUE(runUntilServed());
    EXPECT_EQ(title(), kBuffered);
    EXPECT_FALSE(menuEnabled("ResetDataBuffers1")) << "no clearing while the buffer is replayed";
    EXPECT_TRUE(acquiring()) << "the replay runs";

    // Acquire on a replaying display changes nothing.
    ASSERT_NO_FATAL_FAILURE(click("AcquireButton"));
    EXPECT_EQ(title(), kBuffered);
    EXPECT_EQ(state().views.of(DisplayMode::StatusAndSetup), ViewState::Buffered);

    // The replay runs out of data: the end is a Stop.
    ASSERT_TRUE(runUntil([this] { return title() == kStopped && !acquiring(); }, std::chrono::seconds(30)));
    // Nobody clicked Stop here: the end of the data alone brings the state from Buffered to
    // Stopped.
    EXPECT_EQ(state().views.of(DisplayMode::StatusAndSetup), ViewState::Stopped);
    EXPECT_TRUE(menuEnabled("ResetDataBuffers1"));
    // The single line was logged while the display was live. Replaying the same samples would add
    // to it if they were treated as new ones.
    EXPECT_EQ(state().alarmHistory.lines().size(), 1) << "a replay adds no alarm history lines";
}

TEST_F(ViewActionsTest, StopThenBackBeforeStopIsServedServesOnlyBack) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    ASSERT_NO_FATAL_FAILURE(collectSamples(20));
    ASSERT_NO_FATAL_FAILURE(click("StopButton"));
    // Clicked without serving the Stop first, so its post overwrites the one still waiting. With a
    // runUntilServed() in between, both would be served and the test would lose its point.
    ASSERT_NO_FATAL_FAILURE(click("ReviewButton"));
    EXPECT_EQ(controller().dispatcher().pending(), ReadWriteRequest::Back)
        << "the single slot keeps the last post";
    ASSERT_TRUE(runUntilServed());
    // Stop was never served as a request, yet the acquisition has to end all the same.
    ASSERT_TRUE(runUntil([this] { return !acquiring(); }));
    EXPECT_EQ(state().views.of(DisplayMode::StatusAndSetup), ViewState::Stopped);
    EXPECT_EQ(title(), kStopped);
    EXPECT_GT(link()->ringState(DataSet::SetupStatus).backCount, 0) << "Back was served";
    // The wait above ends at the first moment without acquisition, so a restart shortly afterwards
    // would go unseen without this extra time.
    runFor(std::chrono::milliseconds(300));
    EXPECT_FALSE(acquiring()) << "nothing restarts the acquisition afterwards";
}

TEST_F(ViewActionsTest, ViewOnALiveDisplayDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    ASSERT_NO_FATAL_FAILURE(click("FastButton"));
    // Nothing was posted, so there is nothing to serve and the checks can follow the click
    // directly.
    EXPECT_EQ(controller().dispatcher().pending(), ReadWriteRequest::None);
    EXPECT_EQ(title(), kLive);
    EXPECT_TRUE(acquiring());
}

TEST_F(ViewActionsTest, ASwitchToAPlotDisablesTheControlsUntilItHasBeenBuiltAndBackToMainReturnsLive) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    ASSERT_NO_FATAL_FAILURE(click("EncoderSignalButton"));
    EXPECT_FALSE(buttonEnabled("AcquireButton")) << "disabled at once";
    EXPECT_FALSE(menuEnabled("Lissajous1"));
    EXPECT_EQ(state().currentDisplay, DisplayMode::EncoderSignal);
    EXPECT_EQ(state().previousDisplay, DisplayMode::StatusAndSetup);
    EXPECT_TRUE(state().commandPending);
    ASSERT_TRUE(runUntilServed());
    EXPECT_EQ(title(), kLive);
    // The same buttons serve all displays and change their captions. On a plot, SetFrequencyButton
    // leads back to Status and Setup, which is why it is the one clicked further down.
    EXPECT_EQ(form().components().SetFrequencyButton->text(), QStringLiteral("Back To Main"));
    EXPECT_EQ(form().components().CenterIndexButton->text(), QStringLiteral("Save Data"));
    ASSERT_TRUE(runUntil([this] { return threadOf(DataSet::EncoderSignal); }));
    ASSERT_TRUE(runUntil([this] { return buttonEnabled("AcquireButton"); }, std::chrono::seconds(2)))
        << "ButtonTimer enables the controls again";
    EXPECT_FALSE(menuEnabled("Interpolation1")) << "a Status and Setup item";

    // Another plot from the View menu; the plot buttons are hidden here.
    ASSERT_NO_FATAL_FAILURE(choose("SignalMonitor1"));
    ASSERT_TRUE(runUntilServed());
    EXPECT_EQ(state().currentDisplay, DisplayMode::SignalStrength);
    ASSERT_TRUE(runUntil([this] { return threadOf(DataSet::SignalStrength); }));
    // The second switch locks the controls as well. Clicking before they are enabled again would
    // have no effect.
    ASSERT_TRUE(runUntil([this] { return buttonEnabled("SetFrequencyButton"); }, std::chrono::seconds(2)));

    ASSERT_NO_FATAL_FAILURE(click("SetFrequencyButton")); // "Back To Main"
    ASSERT_TRUE(runUntilServed());
    EXPECT_EQ(state().currentDisplay, DisplayMode::StatusAndSetup);
    EXPECT_EQ(form().components().SetFrequencyButton->text(), QStringLiteral("Set Frequency"));
    EXPECT_EQ(title(), kLive);
    ASSERT_TRUE(runUntil([this] { return threadOf(DataSet::SetupStatus); }));
    EXPECT_TRUE(buttonEnabled("AcquireButton"));
    EXPECT_TRUE(menuEnabled("Interpolation1"));
}

TEST_F(ViewActionsTest, AReplayingPlotDisplayComesBackStoppedAfterAVisitToStatusAndSetup) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    ASSERT_NO_FATAL_FAILURE(click("PositionButton"));
    ASSERT_TRUE(runUntilServed());
    // Gives Back and View enough position samples to work on, so that the replay is still running
    // when the display is left.
    ASSERT_TRUE(runUntil([this] { return link()->ringState(DataSet::PositionVelocity).writeIndex > 200; }));
    ASSERT_NO_FATAL_FAILURE(click("StopButton"));
    ASSERT_TRUE(runUntilServed());
    ASSERT_NO_FATAL_FAILURE(click("ReviewButton"));
    ASSERT_TRUE(runUntilServed());
    ASSERT_NO_FATAL_FAILURE(click("FastButton"));
    ASSERT_TRUE(runUntilServed());
    EXPECT_EQ(state().views.of(DisplayMode::EncoderPosition), ViewState::Buffered);

    ASSERT_NO_FATAL_FAILURE(click("SetFrequencyButton")); // "Back To Main" while the replay runs
    // The replay is ended by the click itself, before the switch is served.
    EXPECT_EQ(state().views.of(DisplayMode::EncoderPosition), ViewState::Stopped);
    ASSERT_TRUE(runUntilServed());
    // The title follows the display shown: Status and Setup was never stopped, so it is live
    // although the position plot is not.
    EXPECT_EQ(title(), kLive);
    ASSERT_TRUE(runUntil([this] { return buttonEnabled("PositionButton"); }, std::chrono::seconds(2)));
    ASSERT_NO_FATAL_FAILURE(click("PositionButton"));
    ASSERT_TRUE(runUntilServed());
    // Coming back neither resumes the replay nor starts live data; the plot stays stopped until
    // the user acts.
    EXPECT_EQ(title(), kStopped);
    EXPECT_EQ(state().views.of(DisplayMode::EncoderPosition), ViewState::Stopped);
}

TEST_F(ViewActionsTest, TheEngineeringDisplayKeepsTheTitleAndItsCloseReturnsToTheDisplayLeft) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    ASSERT_NO_FATAL_FAILURE(choose("Engineering1"));
    EXPECT_EQ(state().currentDisplay, DisplayMode::Engineering);
    ASSERT_TRUE(runUntilServed());
    ASSERT_TRUE(runUntil([this] { return program->engineering()->isVisible(); }));
    EXPECT_EQ(title(), kLive);
    EXPECT_FALSE(menuEnabled("View1")) << "the menus but Help are locked while it is open";
    EXPECT_TRUE(menuEnabled("Help1"));
    // The main window's button is still reachable here, but with Engineering as the current
    // display its click must post nothing.
    ASSERT_NO_FATAL_FAILURE(click("FastButton")); // View does nothing here
    EXPECT_EQ(controller().dispatcher().pending(), ReadWriteRequest::None);
    EXPECT_EQ(title(), kLive);

    program->engineering()->close();
    // Closing restores the display at once, while the acquisition returns only after the posted
    // request is served, hence the two waits below.
    EXPECT_EQ(state().currentDisplay, DisplayMode::StatusAndSetup);
    EXPECT_TRUE(menuEnabled("View1"));
    ASSERT_TRUE(runUntilServed());
    ASSERT_TRUE(runUntil([this] { return threadOf(DataSet::SetupStatus); }));
    EXPECT_EQ(title(), kLive);
}

} // namespace
} // namespace orvex::test
