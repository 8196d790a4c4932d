// The close question and the end of the program: settings written in live mode only, the thread
// ended and the link gone before the program ends.
#include "core/settings_files.h"
#include "main/control/connection_questions.h"
#include "main/main_form.h"
#include "main/startup/startup_form.h"
#include "support/program_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

using namespace orvex::core;
using namespace orvex::link;

namespace orvex::test {
namespace {

class Shutdown : public ProgramTest {
protected:
    bool settingsWritten() { return QFile::exists(configPath(QString::fromLatin1(kSettingsFileName))); }
};

TEST_F(Shutdown, NoKeepsTheProgramRunning) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    answers.answer(QStringLiteral("No"));
    form().close();
    ASSERT_EQ(answers.seen().size(), 1);
    EXPECT_EQ(answers.seen().first().text, QStringLiteral("Close Orvex Software? ")); // ends with a space
    EXPECT_EQ(answers.seen().first().buttons, (QStringList{"Yes", "No"}));
    EXPECT_EQ(answers.seen().first().caption, QStringLiteral("Confirmation"));
    runFor(std::chrono::milliseconds(1600));
    EXPECT_EQ(terminations, 0);
    EXPECT_TRUE(form().isVisible());
    EXPECT_TRUE(acquiring());
    EXPECT_FALSE(state().shuttingDown);
}

TEST_F(Shutdown, YesInLiveModeSavesTheSettingsStopsTheThreadAndDeletesTheLink) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    ASSERT_FALSE(settingsWritten());
    answers.answer(QStringLiteral("Yes"));
    QElapsedTimer clock;
    clock.start();
    ASSERT_NO_FATAL_FAILURE(choose("Exit1"));
    ASSERT_EQ(answers.seen().size(), 1);
    EXPECT_TRUE(program->startup().isVisible());
    EXPECT_EQ(program->startup().labelText(), QStringLiteral("Shutting Down Program..."));
    EXPECT_EQ(program->startup().caption(), QStringLiteral("Orvex Software"));

    ASSERT_TRUE(runUntil([this] { return terminations > 0; }, std::chrono::seconds(10)));
    EXPECT_GE(clock.elapsed(), 1390) << "GenTimer ends the program 1400 ms after Yes";
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(link(), nullptr);
    QFile file(configPath(QString::fromLatin1(kSettingsFileName)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), settingsFileBytes(state().settings));
    EXPECT_TRUE(QFile::exists(configPath(QString::fromLatin1(kGratingFileName))));
    EXPECT_EQ(state().exitStatus, 0);
}

// A save that fails at the end loses the session's settings: the technician is told why, and the
// program ends with status 1 instead of 0.
TEST_F(Shutdown, SettingsThatCannotBeSavedAreToldAndEndTheProgramWithStatus1) {
    startLive();
    // A folder where the settings file belongs cannot be replaced, not even by the superuser.
    ASSERT_TRUE(QDir().mkpath(configPath(QString::fromLatin1(kSettingsFileName))));
    answers.answer(QStringLiteral("Yes"));
    answers.answer(QStringLiteral("OK"));
    form().close();
    ASSERT_TRUE(runUntil([this] { return terminations > 0; }, std::chrono::seconds(10)));
    ASSERT_EQ(answers.seen().size(), 2);
    EXPECT_EQ(answers.seen()[1].text, unsavedSettingsText());
    EXPECT_EQ(answers.seen()[1].detail,
              QDir::toNativeSeparators(configPath(QString::fromLatin1(kSettingsFileName))) +
                  QStringLiteral(": Is a directory"));
    EXPECT_EQ(answers.seen()[1].caption, QStringLiteral("Warning"));
    EXPECT_EQ(state().exitStatus, 1);
}

TEST_F(Shutdown, DemoModeEndsWithoutWritingTheSettings) {
    createProgram();
    answers.answer(QStringLiteral("Ignore"));
    program->start();
    ASSERT_TRUE(state().demoMode);
    answers.answer(QStringLiteral("Yes"));
    form().close();
    ASSERT_TRUE(runUntil([this] { return terminations > 0; }, std::chrono::seconds(10)));
    EXPECT_FALSE(settingsWritten());
}

TEST_F(Shutdown, NoRequestIsServedAfterYes) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    answers.answer(QStringLiteral("Yes"));
    form().close();
    ASSERT_NO_FATAL_FAILURE(click("StopButton")); // too late: the program is on its way out
    ASSERT_TRUE(runUntil([this] { return terminations > 0; }, std::chrono::seconds(10)));
    EXPECT_EQ(state().views.of(DisplayMode::StatusAndSetup), ViewState::Live);
}

} // namespace
} // namespace orvex::test
