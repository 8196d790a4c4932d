// The electronics stop answering in the middle of an acquisition: the communication-error question,
// and its three ways out (reconnect, search again, demo mode).
#include "dialogs/engineering_display.h"
#include "main/control/connection_questions.h"
#include "main/main_form.h"
#include "main/startup/startup_form.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>

using namespace orvex::core;

namespace orvex::test {
namespace {

const QString kCommunicationError =
    QStringLiteral("Error communicating with Orvex Electronics. Please check connections and click 'Yes' to "
                   "try reconnecting on current COM port, click 'All' to restart data collection and search "
                   "all COM ports, or 'NO' to resume using the program in Demo Mode");

// The tests queue their answers before the electronics fail, since the question is answered while
// runUntil is running the program.
class CommunicationError : public ProgramTest {
protected:
    // Waits until the question has been asked `count` times in all.
    bool runUntilAsked(int count) {
        // The count covers the whole test, so a second question is waited for with 2. The
        // comparison is >= because two questions may come between two looks.
        return runUntil([this, count] { return answers.seen().size() >= count; });
    }
    // The buttons are compared in order, with Help last when it is offered.
    void expectTheQuestion(const SeenMessage& message, bool withHelp) {
        EXPECT_EQ(message.text, kCommunicationError);
        EXPECT_EQ(message.caption, QStringLiteral("Warning"));
        QStringList buttons{"Yes", "No", "All"};
        if (withHelp) {
            buttons.append(QStringLiteral("Help"));
        }
        EXPECT_EQ(message.buttons, buttons);
    }
    // Waits for the acquisition before reading the rest, which holds only once the link is back.
    // It uses a fatal assertion, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    void expectLiveAgain() {
        ASSERT_TRUE(runUntil([this] { return acquiring(); }));
        EXPECT_FALSE(state().demoMode);
        EXPECT_EQ(title(), QStringLiteral("Tessel Orvex Software - Displaying Live Data"));
        EXPECT_FALSE(program->startup().isVisible());
    }
};

TEST_F(CommunicationError, YesReconnectsOnTheSamePortOnceTheElectronicsAnswerAgain) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    // Starts as true so that the check below fails if the action never runs.
    bool threadAliveDuringQuestion = true;
    // The action runs while the question is up and before Yes takes effect. It notes whether the
    // thread is still alive and then lets the electronics speak, so the reconnection succeeds.
    answers.answer(QStringLiteral("Yes"), [this, &threadAliveDuringQuestion] {
        threadAliveDuringQuestion = acquiring();
        sim->setSilent(false);
    });
    sim->setSilent(true);
    ASSERT_TRUE(runUntilAsked(1));
    expectTheQuestion(answers.seen().first(), true);
    EXPECT_FALSE(threadAliveDuringQuestion) << "the question comes after the thread has ended";
    ASSERT_NO_FATAL_FAILURE(expectLiveAgain());
    EXPECT_EQ(program->startup().labelText(), QStringLiteral("ZE70c electronics found on COM3"));
    EXPECT_EQ(link()->PortNumber(), kSimPort);
}

// The answers are used in the order they were queued. Nothing ends the silence, so the
// reconnection tried by Yes fails, a second question follows, and No answers that one.
TEST_F(CommunicationError, YesWhileTheElectronicsStaySilentAsksAgainAndNoGivesDemoMode) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    answers.answer(QStringLiteral("Yes"));
    answers.answer(QStringLiteral("No"));
    sim->setSilent(true);
    ASSERT_TRUE(runUntilAsked(2));
    ASSERT_TRUE(runUntil([this] { return state().demoMode; }));
    EXPECT_EQ(title(), QStringLiteral("Tessel Orvex Software - Demo Mode"));
    EXPECT_FALSE(link()->PortOpen());
    EXPECT_FALSE(acquiring());
    EXPECT_TRUE(menuEnabled("SearchForElectronics1"));
    EXPECT_FALSE(buttonEnabled("AcquireButton"));
    // Gives a third question time to appear; with the port closed and no thread running, the count
    // must stay at two.
    runFor(std::chrono::milliseconds(400));
    EXPECT_EQ(answers.seen().size(), 2) << "nothing more is asked in demo mode";
}

TEST_F(CommunicationError, AllSearchesEveryPortAgainWithANewLink) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    // Without this the new search would meet silent electronics and end without live data.
    answers.answer(QStringLiteral("All"), [this] { sim->setSilent(false); });
    sim->setSilent(true);
    ASSERT_TRUE(runUntilAsked(1));
    EXPECT_FALSE(link()->PortOpen()) << "the port is closed before the new search";
    ASSERT_NO_FATAL_FAILURE(expectLiveAgain());
    EXPECT_EQ(program->startup().labelText(), QStringLiteral("ZE70c electronics found on COM3"));
}

// Here the device itself goes away, where the other tests only silence it. The action brings it
// back before Yes tries the port.
TEST_F(CommunicationError, ElectronicsUnpluggedAndPluggedInAgainAreReconnectedByYes) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    answers.answer(QStringLiteral("Yes"), [this] { sim->reconnect(); });
    sim->disconnect();
    ASSERT_TRUE(runUntilAsked(1));
    ASSERT_NO_FATAL_FAILURE(expectLiveAgain());
}

TEST_F(CommunicationError, AFailureWhileTheEngineeringDisplayIsOpenOffersNoHelp) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    ASSERT_NO_FATAL_FAILURE(choose("Engineering1"));
    ASSERT_TRUE(runUntil([this] { return program->engineering()->isVisible(); }));
    EXPECT_EQ(state().currentDisplay, DisplayMode::Engineering);
    // The failure must strike an acquisition started for this display, so the test waits for its
    // thread before silencing the electronics.
    ASSERT_TRUE(runUntil([this] { return acquiring(); })) << "the read-all thread runs";
    answers.answer(QStringLiteral("No"));
    sim->setSilent(true);
    ASSERT_TRUE(runUntilAsked(1));
    expectTheQuestion(answers.seen().first(), false);
    // No needs no answer from the electronics, so they stay silent to the end.
    ASSERT_TRUE(runUntil([this] { return state().demoMode; }));
}

} // namespace
} // namespace orvex::test
