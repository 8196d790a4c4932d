// The engineering display in the whole program against the simulator: the ways out a user has, a line
// that loses or damages an occasional byte, and what is left of it when the connection is lost for good.
#include "dialogs/engineering_display.h"
#include "support/program_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

using namespace orvex::core;
using namespace orvex::dialogs;
using namespace orvex::link;

namespace orvex::test {
namespace {

// Drives the engineering display inside the running program against a simulated device. A test
// goes live, then openEngineering brings the window up with its reads running, and from there the
// test leaves by a WayOut, drops bytes on the line or silences the device. The outcome is judged
// by program state: the current display, the menus, the title and the window's visibility.
// startLive has to precede openEngineering, and both are wrapped in ASSERT_NO_FATAL_FAILURE
// because a fatal assertion in a helper returns from that helper alone and would let the test run
// on.
const QString kLiveTitle = QStringLiteral("Tessel Orvex Software - Displaying Live Data");
const QString kDemoTitle = QStringLiteral("Tessel Orvex Software - Demo Mode");

class EngineeringDisplayE2e : public ProgramTest {
protected:
    TEngineeringDisplay& engineering() { return *program->engineering(); }
    // This is one momentary reading of the flag, so a test that needs the thread running polls it
    // through runUntil.
    bool threadOf(DataSet d) { return link()->ringState(d).threadActive.load(); }

    // Tools > Engineering Display, served: the window shown and its read-all thread running.
    void openEngineering() {
        ASSERT_NO_FATAL_FAILURE(choose("Engineering1"));
        // Both conditions have to hold in the same poll, since a visible window whose reads have
        // not begun would give the later checks nothing live to observe.
        ASSERT_TRUE(runUntil([this] { return engineering().isVisible() && acquiring(); }));
        ASSERT_EQ(state().currentDisplay, DisplayMode::Engineering);
        // The locked View menu is the state that the tests of leaving the display expect to see
        // undone.
        ASSERT_FALSE(menuEnabled("View1"));
        engineering().activateWindow();
        // Activation is asynchronous in Qt, so the test waits for it before sending keys or clicks
        // to the window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&engineering()));
    }
    // Slot 29 looks up the child named "ValueBox29". findChild returns null for a name that does
    // not exist, so the slot must belong to an existing box.
    QLineEdit* box(int slot) {
        return engineering().findChild<QLineEdit*>(QStringLiteral("ValueBox%1").arg(slot));
    }
    // The number of times the position box, emptied each time, was filled again by a pass.
    int passesSeen(std::chrono::milliseconds during) {
        QLineEdit* position = box(29);
        int filled = 0;
        // Text left by an earlier pass is removed first, so it is not counted as a new one.
        position->clear();
        runUntil(
            [&] {
                // Text in the box means it was written since the last clear. Two writes between
                // polls count once, so the result is a lower bound on the passes.
                if (!position->text().isEmpty()) {
                    ++filled;
                    position->clear();
                }
                // Returning false keeps runUntil polling for the whole duration; its result is of
                // no interest here.
                return false;
            },
            during);
        return filled;
    }
};

// ---- Ways out -------------------------------------------------------------------------------------

struct WayOut {
    // Becomes part of the GoogleTest case name, so it must be unique in the suite and hold just
    // letters, digits or underscores.
    const char* name;
    std::function<void(TEngineeringDisplay&)> take;
};

// GoogleTest finds this overload by argument lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const WayOut& w, std::ostream* os) {
    *os << w.name;
}

class EngineeringWaysOut : public EngineeringDisplayE2e, public ::testing::WithParamInterface<WayOut> {};

TEST_P(EngineeringWaysOut, ReturnToTheStatusDisplayLive) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    ASSERT_NO_FATAL_FAILURE(openEngineering());
    GetParam().take(engineering());
    // No wait stands between the way out and these four checks, so the window, the display mode
    // and the menus must have changed by the time take returns.
    EXPECT_FALSE(engineering().isVisible());
    EXPECT_EQ(state().currentDisplay, DisplayMode::StatusAndSetup);
    EXPECT_TRUE(menuEnabled("View1"));
    EXPECT_TRUE(menuEnabled("Tools1"));
    ASSERT_TRUE(runUntilServed());
    ASSERT_TRUE(runUntil([this] { return threadOf(DataSet::SetupStatus); }))
        << "the status polling runs again";
    EXPECT_EQ(title(), kLiveTitle);
    // Repeated after the request was served, because a late step could have brought the window
    // back.
    EXPECT_FALSE(engineering().isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    EngineeringDisplay, EngineeringWaysOut,
    ::testing::Values(WayOut{"TitleBarClose", [](TEngineeringDisplay& d) { d.close(); }},
                      WayOut{"Escape",
                             [](TEngineeringDisplay& d) {
                                 // focusWidget is null when no child holds the focus; the key then
                                 // goes to the window itself.
                                 QWidget* focus = d.focusWidget() != nullptr ? d.focusWidget() : &d;
                                 QTest::keyClick(focus, Qt::Key_Escape);
                             }},
                      WayOut{"CloseButton",
                             [](TEngineeringDisplay& d) {
                                 auto* button = d.findChild<QPushButton*>(QStringLiteral("CloseButton"));
                                 // A fatal failure here leaves just the lambda, and the checks in
                                 // the test body still run.
                                 ASSERT_NE(button, nullptr);
                                 EXPECT_EQ(button->text(), "Close");
                                 QTest::mouseClick(button, Qt::LeftButton);
                             }}),
    [](const ::testing::TestParamInfo<WayOut>& row) { return std::string(row.param.name); });

// ---- An imperfect line --------------------------------------------------------------------------------

TEST_F(EngineeringDisplayE2e, OneDroppedByteInAHundredNeitherAsksNorStopsTheDisplay) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    ASSERT_NO_FATAL_FAILURE(openEngineering());
    // Losses start once the display is open, so connecting and opening run on an intact line.
    sim->setDropProbability(0.01);
    const int passes = passesSeen(std::chrono::seconds(5));
    const auto counters = sim->counters();
    sim->setDropProbability(0.0);
    // Guards against an empty success: had no byte been dropped, the remaining checks would prove
    // nothing.
    EXPECT_GT(counters.droppedBytes, 0u);
    // The streamed message is evaluated on failure alone, when the list has an entry, so first()
    // is not called on an empty list.
    EXPECT_TRUE(answers.seen().isEmpty()) << "asked: " << answers.seen().first().text.toStdString();
    EXPECT_TRUE(acquiring());
    EXPECT_GE(passes, 1) << "the values stay live";
}

// ---- The connection lost for good -------------------------------------------------------------------

struct LostConnection {
    const char* name;
    QStringList answers; // to the communication-error question and what follows it
};

void PrintTo(const LostConnection& c, std::ostream* os) {
    *os << c.name;
}

class EngineeringLostConnection : public EngineeringDisplayE2e,
                                  public ::testing::WithParamInterface<LostConnection> {};

// Demo mode reads nothing: the engineering display closes as its title bar would close it, rather
// than show values that are no longer live behind locked menus.
TEST_P(EngineeringLostConnection, DemoModeClosesTheDisplay) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    ASSERT_NO_FATAL_FAILURE(openEngineering());
    // The answers are queued before the line goes silent, because the questions come up while
    // runUntil is turning the event loop.
    answers.answerAll(GetParam().answers);
    sim->setSilent(true);
    ASSERT_TRUE(runUntil([this] { return state().demoMode; }, std::chrono::seconds(30)));
    // Zero left over shows that the whole list was asked for: "AllThenIgnore" must use up both of
    // its answers.
    EXPECT_EQ(answers.pendingAnswers(), 0);
    ASSERT_TRUE(runUntil([this] { return !engineering().isVisible(); }, std::chrono::seconds(5)));
    EXPECT_EQ(state().currentDisplay, DisplayMode::StatusAndSetup);
    EXPECT_TRUE(menuEnabled("View1"));
    EXPECT_TRUE(menuEnabled("Tools1"));
    ASSERT_TRUE(runUntilServed());
    // Leaves time for a late restart or title change to show before the final state is checked.
    runFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(state().demoMode);
    EXPECT_EQ(title(), kDemoTitle);
    EXPECT_FALSE(acquiring());
    EXPECT_FALSE(buttonEnabled("AcquireButton"));
    EXPECT_FALSE(engineering().isVisible());
}

INSTANTIATE_TEST_SUITE_P(EngineeringDisplay, EngineeringLostConnection,
                         ::testing::Values(LostConnection{"No", {"No"}},
                                           LostConnection{"AllThenIgnore", {"All", "Ignore"}}),
                         [](const ::testing::TestParamInfo<LostConnection>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
} // namespace orvex::test
