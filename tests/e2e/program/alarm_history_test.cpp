// Alarm history lines from alarm conditions of the simulated electronics, the lamps, the History
// button and Clear History.
#include "dialogs/alarm_history_form.h"
#include "main/form_components.h"
#include "main/main_form.h"
#include "support/program_fixture.h"
#include "widgets/lamp_shape.h"

#include <gtest/gtest.h>

using namespace orvex::dialogs;
using namespace orvex::widgets;

namespace orvex::test {
namespace {

using AlarmHistory = ProgramTest;

// The labels passed in carry the leading tab and the padding up to the next tab, so a match checks
// the column layout of a line as well as its wording.
bool startsWithLabel(const QString& line, const char* label) {
    return line.startsWith(QString::fromLatin1(label));
}

// Walks the level through green, yellow, red and back to green. Each wait looks at first(), since
// the newest line stands at the front of the history.
TEST_F(AlarmHistory, AlarmConditionsOfTheElectronicsAddOneLineEachAndLightTheirLamps) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    // first() must not be called on an empty list, so the first line is waited for before it is
    // read.
    ASSERT_TRUE(runUntil([this] { return !state().alarmHistory.lines().isEmpty(); }));
    EXPECT_TRUE(startsWithLabel(state().alarmHistory.lines().first(), "\tGreen Level \t"));
    const LampShape& red = *form().components().RedShape;
    const LampShape& yellow = *form().components().YellowShape;
    EXPECT_EQ(red.colour(), kLampNeutral);

    sim->setSignalLevel(ze70sim::LevelName::Marginal);
    ASSERT_TRUE(runUntil(
        [this] { return startsWithLabel(state().alarmHistory.lines().first(), "\tYellow Alarm\t"); }));
    EXPECT_EQ(yellow.colour(), QColor(255, 255, 0));

    sim->setSignalLevel(ze70sim::LevelName::Poor);
    ASSERT_TRUE(runUntil(
        [this] { return startsWithLabel(state().alarmHistory.lines().first(), "\tRed Alarm   \t"); }));
    EXPECT_EQ(red.colour(), QColor(255, 0, 0));
    // The poor level lasts through many more samples here. The three lines are green, yellow and
    // red, so a repeated red line would make four.
    runFor(std::chrono::milliseconds(300));
    EXPECT_EQ(state().alarmHistory.lines().size(), 3) << "a lasting condition is logged once";
    const QString line = state().alarmHistory.lines().first();
    EXPECT_TRUE(line.contains(QStringLiteral("\tcounts\t\t   "))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("  at  "))) << line.toStdString();

    // The return to green adds a line of its own but leaves the red lamp lit; only the button
    // below puts out both lamps.
    sim->setSignalLevel(ze70sim::LevelName::Optimal);
    ASSERT_TRUE(runUntil(
        [this] { return startsWithLabel(state().alarmHistory.lines().first(), "\tGreen Level \t"); }));
    EXPECT_EQ(red.colour(), QColor(255, 0, 0)) << "lamps stay lit until they are reset";
    ASSERT_NO_FATAL_FAILURE(click("ResetAlarmsButton"));
    EXPECT_EQ(red.colour(), kLampNeutral);
    EXPECT_EQ(yellow.colour(), kLampNeutral);
}

// The amplitude is set before the start, so the first level evaluated is already poor and no green
// line comes before the red one.
TEST_F(AlarmHistory, TheHistoryWindowShowsTheLinesAndClearHistoryLogsAPersistingAlarmAgain) {
    ze70sim::Config config = simConfig();
    config.signal.amplitude = ze70sim::levelAmplitude(ze70sim::LevelName::Poor);
    ASSERT_NO_FATAL_FAILURE(startLive(config));
    ASSERT_TRUE(runUntil([this] { return !state().alarmHistory.lines().isEmpty(); }));
    EXPECT_TRUE(startsWithLabel(state().alarmHistory.lines().first(), "\tRed Alarm   \t"));

    ASSERT_NO_FATAL_FAILURE(click("AlarmHistoryButton"));
    TAlarmHistoryForm& window = *program->alarmHistory();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.memoLines(), state().alarmHistory.lines());

    // Nothing runs the program between this call and the two checks below, as the next sample
    // would log the alarm and light the lamp again.
    window.ClearHistoryButtonClick();
    EXPECT_TRUE(window.memoLines().isEmpty());
    EXPECT_EQ(form().components().RedShape->colour(), kLampNeutral);
    // The red condition persists: the next sample logs it again and lights the lamp.
    ASSERT_TRUE(runUntil([this] { return !state().alarmHistory.lines().isEmpty(); }));
    EXPECT_TRUE(startsWithLabel(state().alarmHistory.lines().first(), "\tRed Alarm   \t"));
    EXPECT_EQ(form().components().RedShape->colour(), QColor(255, 0, 0));
    // The memo was last seen empty, so it is filled again from the history before the two are
    // compared.
    window.RefreshButtonClick();
    EXPECT_EQ(window.memoLines(), state().alarmHistory.lines());
}

// Counts matches anywhere in the history, not just at the front; an empty history gives 0.
int linesLabelled(const QStringList& lines, const char* label) {
    int count = 0;
    for (const QString& line : lines) {
        count += startsWithLabel(line, label) ? 1 : 0;
    }
    return count;
}

// Noise moves the samples about while the level stays over. A line is due only when the level
// changes, so the expected totals are 1 for over, 2 after green and 3 after over again.
TEST_F(AlarmHistory, ASteadyOverSignalIsLoggedOnceAndARealReturnToGreenOnce) {
    ze70sim::Config config = simConfig();
    config.signal.amplitude = ze70sim::levelAmplitude(ze70sim::LevelName::Over);
    config.signal.noise = 8.0; // a real sensor's signal is never perfectly steady
    ASSERT_NO_FATAL_FAILURE(startLive(config));
    // A few seconds of live samples, many level evaluations, with the level always over.
    runFor(std::chrono::seconds(3));
    // The total shows that nothing else was logged, and the counts by label below tell which kind
    // of line is at fault when it is not 1.
    EXPECT_EQ(state().alarmHistory.lines().size(), 1)
        << state().alarmHistory.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linesLabelled(state().alarmHistory.lines(), "\tOver Signal \t"), 1);
    EXPECT_EQ(linesLabelled(state().alarmHistory.lines(), "\tGreen Level \t"), 0);

    sim->setSignalLevel(ze70sim::LevelName::Optimal);
    ASSERT_TRUE(runUntil(
        [this] { return startsWithLabel(state().alarmHistory.lines().first(), "\tGreen Level \t"); }));
    // Waiting on after the green line catches a second one, or a fall back to over, which would
    // raise the total above two.
    runFor(std::chrono::seconds(1));
    EXPECT_EQ(state().alarmHistory.lines().size(), 2)
        << state().alarmHistory.lines().join(QLatin1Char('\n')).toStdString();

    // Over was logged at the start, but the level has left it since, so it counts as a new alarm
    // and gets a third line.
    sim->setSignalLevel(ze70sim::LevelName::Over);
    ASSERT_TRUE(runUntil(
        [this] { return startsWithLabel(state().alarmHistory.lines().first(), "\tOver Signal \t"); }));
    runFor(std::chrono::seconds(1));
    EXPECT_EQ(state().alarmHistory.lines().size(), 3)
        << state().alarmHistory.lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(AlarmHistory, ANewSearchStartsAnEmptyHistory) {
    ze70sim::Config config = simConfig();
    config.signal.amplitude = ze70sim::levelAmplitude(ze70sim::LevelName::Poor);
    ASSERT_NO_FATAL_FAILURE(startLive(config));
    ASSERT_TRUE(runUntil([this] { return !state().alarmHistory.lines().isEmpty(); }));
    // The action given with the answer lets the electronics speak again, so that the search
    // started by All can find them.
    answers.answer(QStringLiteral("All"), [this] { sim->setSilent(false); });
    sim->setSilent(true);
    ASSERT_TRUE(runUntil([this] { return answers.seen().size() == 1; }));
    ASSERT_TRUE(runUntil([this] { return acquiring(); }));
    // The signal is still poor, so the new acquisition logs the red alarm afresh. An old line kept
    // beside it would make two.
    ASSERT_TRUE(runUntil([this] { return !state().alarmHistory.lines().isEmpty(); }));
    EXPECT_EQ(state().alarmHistory.lines().size(), 1) << "the old lines went with the search";
}

} // namespace
} // namespace orvex::test
