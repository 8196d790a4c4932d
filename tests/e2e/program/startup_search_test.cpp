// Start-up: the search counts through the ports of the port map to the electronics on COM3 and goes
// live; without electronics the Cannot Detect question leads to demo mode or a new search.
#include "dialogs/radio_group.h"
#include "main/control/connection_questions.h"
#include "main/form_components.h"
#include "main/help/help_window.h"
#include "main/main_form.h"
#include "main/startup/startup_form.h"
#include "support/program_fixture.h"
#include "widgets/value_box.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvex::core;
using namespace orvex::link;
using namespace orvex::main;

namespace orvex::test {
namespace {

// The question as the technician reads it; a line of detail may follow it.
const QString kCannotDetect =
    QStringLiteral("Cannot Detect Orvex Electronics. Please Verify that Orvex Electronics are connected to "
                   "COM Port of the computer and that the power LED for the electronics is on.  Click "
                   "'retry' to atempt to connect to electronics or 'ignore' to start the software in Demo "
                   "Mode.");

// Every text the start-up label is painted with, in order (repeats folded), and when the window
// was hidden.
class StartupRecorder : public QObject {
public:
    // The clock starts here and both recorded times are read from it, so their difference is the
    // useful figure. An event filter sees only events sent after it is installed, so a test must
    // create the recorder before it calls program->start(), or the first texts are lost.
    explicit StartupRecorder(TStartup& startup) : startup_(startup) {
        clock_.start();
        startup.label().installEventFilter(this);
        startup.installEventFilter(this);
    }
    QStringList texts;
    // Both times start at -1, which means the event has not been seen yet.
    qint64 foundPaintedMs = -1;
    qint64 hiddenMs = -1;

protected:
    // Reads the label's text at the moment of each paint event, so a text that is set and replaced
    // before the label is painted leaves no entry. Paint events of the label and hide events of
    // the window are told apart by the watched object, since one filter serves both.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &startup_.label() && event->type() == QEvent::Paint) {
            const QString text = startup_.label().text();
            // Compared with the last entry only: painting A, A, B, A gives A, B, A. A text that
            // returns after another one is therefore recorded again.
            if (texts.isEmpty() || texts.last() != text) {
                texts.append(text);
                if (text.contains(QStringLiteral("found"))) {
                    // Reached only when the text differs from the last entry, so a repaint of the
                    // same found text does not move the time forward.
                    foundPaintedMs = clock_.elapsed();
                }
            }
        } else if (watched == &startup_ && event->type() == QEvent::Hide && hiddenMs < 0) {
            // The check for a negative value keeps the time of the first hide; later ones are
            // ignored.
            hiddenMs = clock_.elapsed();
        }
        // False passes the event on to its receiver. With true the paint would be swallowed and
        // the label never drawn.
        return false;
    }

private:
    // Held by reference, so the form has to outlive the recorder. The tests keep the recorder as a
    // local and the form belongs to the program of the fixture.
    TStartup& startup_;
    QElapsedTimer clock_;
};

// Drops what was painted before the first port was tried, so the comparison does not depend on it.
// The list is taken by value and the recorder keeps its own. If "Polling Com1..." was never
// painted the result is empty, and a comparison with the expected texts fails.
QStringList fromFirstPoll(QStringList texts) {
    while (!texts.isEmpty() && texts.first() != QStringLiteral("Polling Com1...")) {
        texts.removeFirst();
    }
    return texts;
}

const char* const kDemoDisabledButtons[] = {"CenterIndexButton",    "SetInterpolationButton",
                                            "SetFrequencyButton",   "EncoderSignalButton",
                                            "SignalStrengthButton", "PositionButton",
                                            "AcquireButton",        "StopButton",
                                            "ReviewButton",         "FastButton",
                                            "ResetAlarmsButton",    "AlarmHistoryButton",
                                            "ResetPositionButton"};
const char* const kDemoDisabledItems[] = {
    "Orvexversion1",        "Savedata1",        "Mainwindow1",  "Lissajous1",     "SignalMonitor1",
    "EncoderPositionPlot1", "Engineering1",     "Resetalarms1", "Interpolation1", "Bandwidth1",
    "EngineeringDisplay1",  "Encoder1",         "LocateIndex1", "ResetPosition1", "Zeroposition1",
    "SoftwareSystemReset1", "ResetDataBuffers1"};
// SearchForElectronics1 belongs here because it is the way out of demo mode; on a live display the
// tests expect it disabled.
const char* const kDemoUsableItems[] = {"Loaddata1",
                                        "Exit1",
                                        "SearchForElectronics1",
                                        "Encoderinstallationwizard1",
                                        "Orvexsoftwarehelp1",
                                        "AboutOrvexSoftware1"};

using StartupSearch = ProgramTest;

TEST_F(StartupSearch, ElectronicsOnCom3AreFoundAfterCountingThePortsAndTheDisplayGoesLive) {
    startSimulator();
    createProgram(1000); // the program's own pause on the found text
    StartupRecorder recorder(program->startup());
    program->start();

    // The whole list is compared, so a port that is skipped, tried twice or tried after the
    // electronics were found fails the test.
    EXPECT_EQ(fromFirstPoll(recorder.texts),
              (QStringList{"Polling Com1...", "Polling Com2...", "Polling Com3...",
                           "ZE70c electronics found on COM3"}));
    EXPECT_EQ(program->startup().caption(), QStringLiteral("Searching for Orvex Electronics..."));
    EXPECT_FALSE(program->startup().isVisible());
    // This has to come before the difference below: with foundPaintedMs still at -1, a window
    // hidden after 1200 ms would give 1201 and pass without the text ever being shown.
    ASSERT_GE(recorder.foundPaintedMs, 0);
    // The pause is 1000 ms, and 990 lets the measured gap fall 10 ms short. A window that was
    // never hidden leaves hiddenMs at -1 and fails here.
    EXPECT_GE(recorder.hiddenMs - recorder.foundPaintedMs, 990) << "the found text stays for a second";

    EXPECT_FALSE(state().demoMode);
    EXPECT_EQ(state().electronicsType, ze70::ElectronicsType::ZE70c);
    EXPECT_EQ(link()->PortNumber(), kSimPort);
    EXPECT_EQ(state().currentDisplay, DisplayMode::StatusAndSetup);
    EXPECT_EQ(title(), QStringLiteral("Tessel Orvex Software - Displaying Live Data"));
    EXPECT_TRUE(acquiring()) << "the status polling runs";
    EXPECT_FALSE(menuEnabled("SearchForElectronics1"));
    EXPECT_TRUE(menuEnabled("SoftwareSystemReset1"));
    EXPECT_TRUE(menuEnabled("ResetDataBuffers1"));
    EXPECT_EQ(form().components().InterpolationBox->text(), QStringLiteral("4096"));
    // The leading space is part of the expected text.
    EXPECT_EQ(form().components().FrequencyBox->text(), QStringLiteral(" 7.2 MHz"));

    // Live samples reach the display: the first one logs the green level.
    ASSERT_TRUE(runUntil([this] { return !state().alarmHistory.lines().isEmpty(); }));
    // first() needs a list that is not empty, which the wait above ensures.
    EXPECT_TRUE(state().alarmHistory.lines().first().startsWith(QStringLiteral("\tGreen Level \t")));
    EXPECT_FALSE(form().components().TimeText2->text().isEmpty());
}

TEST_F(StartupSearch, AZe70xIsNamedInTheFoundTextAndGivesItsFrequencyTexts) {
    ze70sim::Config config = simConfig();
    config.type = ze70::ElectronicsType::ZE70x;
    config.frequencyRegister = 2;
    startSimulator(config);
    createProgram();
    StartupRecorder recorder(program->startup());
    program->start();
    EXPECT_TRUE(recorder.texts.contains(QStringLiteral("ZE70x electronics found on COM3")));
    EXPECT_EQ(state().electronicsType, ze70::ElectronicsType::ZE70x);
    EXPECT_EQ(form().components().FrequencyBox->text(), QStringLiteral(" 3.125 MHz"));
}

// The answers are used in the order they are queued: the first question is closed by its box, the
// second gets Ignore. Two seen messages therefore prove that closing is not taken as an answer.
// start() returns only after both, so nothing has to be waited for.
TEST_F(StartupSearch, WithoutElectronicsTheQuestionComesBackWhenClosedAndIgnoreGivesDemoMode) {
    createProgram();
    StartupRecorder recorder(program->startup());
    answers.answer(kCloseBox);
    answers.answer(QStringLiteral("Ignore"));
    program->start();

    ASSERT_EQ(answers.seen().size(), 2);
    for (const SeenMessage& message : answers.seen()) {
        EXPECT_EQ(message.text.section(QLatin1Char('\n'), 0, 0), kCannotDetect);
        EXPECT_EQ(message.buttons, (QStringList{"Retry", "Ignore", "Help"}));
        EXPECT_EQ(message.caption, QStringLiteral("Warning"));
    }
    // Port 255 is the last one counted to, and the search gives up there.
    EXPECT_EQ(recorder.texts.last(), QStringLiteral("Polling Com255..."));
    EXPECT_FALSE(program->startup().isVisible());

    EXPECT_TRUE(state().demoMode);
    EXPECT_EQ(title(), QStringLiteral("Tessel Orvex Software - Demo Mode"));
    for (const char* name : kDemoDisabledButtons) {
        EXPECT_FALSE(buttonEnabled(name)) << name;
    }
    for (const char* name : kDemoDisabledItems) {
        EXPECT_FALSE(menuEnabled(name)) << name;
    }
    for (const char* name : kDemoUsableItems) {
        EXPECT_TRUE(menuEnabled(name)) << name;
    }
    EXPECT_FALSE(form().components().PlotTypeGroup->isEnabled());
    EXPECT_FALSE(acquiring());
    // Must be fatal, because the next two lines use the pointer.
    ASSERT_NE(link(), nullptr);
    EXPECT_EQ(link()->PortNumber(), 255) << "the link of the last port tried stays, closed";
    EXPECT_FALSE(link()->PortOpen());
}

TEST_F(StartupSearch, HelpOpensTheConnectionPageAndAsksAgain) {
    createProgram();
    answers.answer(QStringLiteral("Help"));
    // While the question waits again, the help is in front of it and takes the technician's input.
    bool helpInFront = false;
    QString pageShown;
    QString pageAfterContents;
    // The function given with an answer runs while its question is open, here the second one,
    // after Help has been chosen. It captures the locals by reference, which holds because start()
    // does not return before the question is answered.
    answers.answer(QStringLiteral("Ignore"), [&] {
        HelpWindow& help = program->help();
        helpInFront =
            runUntil([&help] { return QApplication::activeWindow() == &help; }, std::chrono::seconds(5));
        // Read before the click below, which moves the help on to the contents page.
        pageShown = help.currentSource().toString();
        QTest::mouseClick(&help.contentsButton(), Qt::LeftButton);
        pageAfterContents = help.currentSource().fileName();
    });
    program->start();
    ASSERT_EQ(answers.seen().size(), 2);
    EXPECT_TRUE(pageShown.contains(QStringLiteral("noorvex"), Qt::CaseInsensitive))
        << pageShown.toStdString();
    EXPECT_TRUE(helpInFront) << "the question came back over the help";
    EXPECT_EQ(pageAfterContents, QStringLiteral("contents.html")) << "the help did not take a click";
    EXPECT_TRUE(program->help().isVisible());
    EXPECT_TRUE(state().demoMode);
}

TEST_F(StartupSearch, RetrySearchesAgainAndFindsElectronicsConnectedMeanwhile) {
    createProgram();
    // The simulator starts while the question is open: the first search has already failed by
    // then, and only the one after Retry can find it.
    answers.answer(QStringLiteral("Retry"), [this] { startSimulator(); });
    program->start();
    EXPECT_FALSE(state().demoMode);
    // start() returns before the new search has run, so the result has to be waited for.
    ASSERT_TRUE(runUntil([this] { return acquiring(); })) << "the new search starts 300 ms later";
    EXPECT_EQ(link()->PortNumber(), kSimPort);
    EXPECT_EQ(title(), QStringLiteral("Tessel Orvex Software - Displaying Live Data"));
}

TEST_F(StartupSearch, TheSearchItemOfDemoModeFindsTheElectronicsAndIsDisabledAgain) {
    createProgram();
    answers.answer(QStringLiteral("Ignore"));
    program->start();
    ASSERT_TRUE(state().demoMode);

    // Started only after demo mode is reached; any earlier, the search in start() would find it
    // and the menu item would not be tested.
    startSimulator();
    ASSERT_NO_FATAL_FAILURE(choose("SearchForElectronics1"));
    // Choosing the item only posts the request. The search itself runs in the wait that follows.
    EXPECT_EQ(controller().dispatcher().pending(), ReadWriteRequest::SearchElectronics);
    ASSERT_TRUE(runUntil([this] { return acquiring(); }));
    EXPECT_FALSE(state().demoMode);
    EXPECT_FALSE(menuEnabled("SearchForElectronics1"));
    EXPECT_TRUE(buttonEnabled("AcquireButton"));
    EXPECT_EQ(title(), QStringLiteral("Tessel Orvex Software - Displaying Live Data"));
    // The other displays have to be live as well, not just the one on screen, so that a later
    // switch to them shows live data.
    for (DisplayMode d : {DisplayMode::StatusAndSetup, DisplayMode::EncoderSignal,
                          DisplayMode::SignalStrength, DisplayMode::EncoderPosition}) {
        EXPECT_EQ(state().views.of(d), ViewState::Live);
    }
}

} // namespace
} // namespace orvex::test
