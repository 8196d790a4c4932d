// The program started over hand-edited settings files: a value out of range changes only its own
// field, and a file that cannot be read is moved aside and reported once, so neither the user's
// settings nor a custom grating is lost by the next save.
#include "core/settings_files.h"
#include "dialogs/radio_group.h"
#include "main/form_components.h"
#include "main/main_form.h"
#include "support/program_fixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <string>

using namespace orvex::core;
using namespace orvex::dialogs;
using namespace orvex::link;

namespace orvex::test {
namespace {

// A rotary encoder in degrees with a fifth, custom grating selected.
const QByteArray kCustomGratings = " 19.05mm - 10,000 CPR at x4 interp\r\n"
                                   " 31.75mm - 16,384 CPR at x4 interp\r\n"
                                   " 57.15mm - 32,768 CPR at x4 interp\r\n"
                                   " 107.95mm - 65,536 CPR at x4 interp\r\n"
                                   " 25.4mm - 20,000 CPR at x4 interp\r\n";

QByteArray customSettingsFile(const QByteArray& lissplot, const QByteArray& encoderplottype,
                              const QByteArray& positionplottype) {
    return "siglevelmult=2.500\r\n"
           "lissplot=" +
           lissplot +
           "\r\n"
           "positionplot=2.5\r\n"
           "gratingpitch=12.7\r\n"
           "encodertype=1\r\n"
           "unittype=4\r\n"
           "digits=8\r\n"
           "units=deg\r\n"
           "signalplot=1000\r\n"
           "gratingindex=4\r\n"
           "encoderplottype=" +
           encoderplottype +
           "\r\n"
           "positionplottype=" +
           positionplottype +
           "\r\n"
           "numgratings=5\r\n"
           "10000\r\n"
           "16384\r\n"
           "32768\r\n"
           "65536\r\n"
           "20000\r\n";
}

class SettingsRecovery : public ProgramTest {
protected:
    void writeConfig(const QString& name, const QByteArray& bytes) {
        QFile file(configPath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // As text, so a failure shows the lines.
    std::string readConfig(const QString& name) {
        QFile file(configPath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
    }
    QStringList configFiles() { return QDir(configPath(QString())).entryList(QDir::Files, QDir::Name); }
    // A change the technician makes that saves the settings: "position" in the position plot's
    // plot-type selector.
    void choosePositionPlotType() {
        ASSERT_NO_FATAL_FAILURE(click("PositionButton"));
        ASSERT_TRUE(runUntilServed());
        ASSERT_TRUE(
            runUntil([this] { return link()->ringState(DataSet::PositionVelocity).threadActive.load(); }));
        RadioGroup& group = *form().components().PlotTypeGroup;
        const QList<QRadioButton*> items = group.findChildren<QRadioButton*>();
        ASSERT_EQ(items.size(), 3);
        items[0]->click();
        ASSERT_EQ(state().settings.positionplottype, 0);
    }
};

TEST_F(SettingsRecovery, ValuesOutOfRangeChangeOnlyTheirFieldsAndTheCustomGratingSurvivesASave) {
    ASSERT_NO_FATAL_FAILURE(writeConfig(QStringLiteral("orvex70.ini"), customSettingsFile("1001", "3", "2")));
    ASSERT_NO_FATAL_FAILURE(writeConfig(QStringLiteral("grating2.ini"), kCustomGratings));
    ASSERT_NO_FATAL_FAILURE(startLive());
    EXPECT_TRUE(answers.seen().isEmpty()) << "nothing to tell: every value converted";

    const MainSettings& s = state().settings;
    EXPECT_EQ(s.lissplot, 1000);
    EXPECT_EQ(s.encoderplottype, 2);
    EXPECT_EQ(s.encodertype, 1);
    EXPECT_EQ(s.unittype, 4);
    EXPECT_EQ(s.units, QStringLiteral("deg"));
    EXPECT_EQ(s.numgratings, 5);
    EXPECT_EQ(s.gratingindex, 4);
    EXPECT_EQ(s.selectedCpr, 20000);
    EXPECT_EQ(form().components().UnitsBox->text(), QStringLiteral("deg"));

    ASSERT_NO_FATAL_FAILURE(choosePositionPlotType());
    EXPECT_EQ(readConfig(QStringLiteral("orvex70.ini")), customSettingsFile("1000", "2", "0").toStdString());
    EXPECT_EQ(readConfig(QStringLiteral("grating2.ini")), kCustomGratings.toStdString());
    EXPECT_EQ(configFiles(), (QStringList{"grating2.ini", "orvex70.ini"}));
}

// A save that fails (a folder where the settings file belongs fails for every user) is told with
// its reason, once while saves keep failing: each plot type click saves again.
TEST_F(SettingsRecovery, ASaveThatFailsIsToldOnceWithItsReason) {
    startLive();
    const QString settingsPath = configPath(QStringLiteral("orvex70.ini"));
    QFile::remove(settingsPath);
    ASSERT_TRUE(QDir().mkpath(settingsPath));
    answers.answer(QStringLiteral("OK"));
    choosePositionPlotType();
    ASSERT_EQ(answers.seen().size(), 1);
    const SeenMessage& told = answers.seen().first();
    EXPECT_EQ(told.caption, QStringLiteral("Warning"));
    EXPECT_EQ(told.buttons, QStringList{"OK"});
    EXPECT_EQ(told.text, unsavedSettingsText());
    EXPECT_EQ(told.detail, QDir::toNativeSeparators(settingsPath) + QStringLiteral(": Is a directory"));

    form().components().PlotTypeGroup->findChildren<QRadioButton*>()[1]->click();
    EXPECT_EQ(state().settings.positionplottype, 1);
    EXPECT_EQ(answers.seen().size(), 1) << "told again while the saves keep failing";

    // Once a save succeeds, the next failure is news again.
    ASSERT_TRUE(QDir(settingsPath).removeRecursively());
    form().components().PlotTypeGroup->findChildren<QRadioButton*>()[2]->click();
    EXPECT_TRUE(readConfig(QStringLiteral("orvex70.ini")).find("positionplottype=2\r\n") !=
                std::string::npos);
    ASSERT_TRUE(QFile::remove(settingsPath));
    ASSERT_TRUE(QDir().mkpath(settingsPath));
    answers.answer(QStringLiteral("OK"));
    form().components().PlotTypeGroup->findChildren<QRadioButton*>()[0]->click();
    EXPECT_EQ(answers.seen().size(), 2);
}

TEST_F(SettingsRecovery, AnUnreadableFileIsKeptAsideAndTheUserIsToldOnceWhere) {
    // Cut off after its sixth line, as by a full disk.
    QByteArray truncated = customSettingsFile("200", "1", "2");
    truncated.truncate(truncated.indexOf("digits="));
    ASSERT_NO_FATAL_FAILURE(writeConfig(QStringLiteral("orvex70.ini"), truncated));
    ASSERT_NO_FATAL_FAILURE(writeConfig(QStringLiteral("grating2.ini"), kCustomGratings));
    answers.answer(QStringLiteral("OK"));
    ASSERT_NO_FATAL_FAILURE(startLive()); // loads at start-up and again when live mode starts

    ASSERT_EQ(answers.seen().size(), 1);
    const SeenMessage& told = answers.seen().first();
    EXPECT_EQ(told.caption, QStringLiteral("Warning"));
    EXPECT_EQ(told.buttons, QStringList{"OK"});
    EXPECT_EQ(told.text, QStringLiteral("The settings files could not be read, so the default settings are "
                                        "used.\n\nWhat they held is kept in:\n") +
                             QDir::toNativeSeparators(configPath(QStringLiteral("orvex70.ini.bad"))) +
                             QStringLiteral("\n") +
                             QDir::toNativeSeparators(configPath(QStringLiteral("grating2.ini.bad"))));
    EXPECT_EQ(state().settings.numgratings, 4);
    EXPECT_EQ(state().settings.units, QStringLiteral("counts"));

    ASSERT_NO_FATAL_FAILURE(choosePositionPlotType());
    EXPECT_EQ(answers.seen().size(), 1) << "told once";
    EXPECT_EQ(readConfig(QStringLiteral("orvex70.ini.bad")), truncated.toStdString());
    EXPECT_EQ(readConfig(QStringLiteral("grating2.ini.bad")), kCustomGratings.toStdString());
    EXPECT_EQ(configFiles(),
              (QStringList{"grating2.ini", "grating2.ini.bad", "orvex70.ini", "orvex70.ini.bad"}));
}

TEST_F(SettingsRecovery, AFileThatCannotBeKeptAsideIsReportedOnceAlso) {
    ASSERT_NO_FATAL_FAILURE(writeConfig(QStringLiteral("orvex70.ini"), "lissplot=\r\n"));
    for (int n = 1; n <= 99; ++n) { // every name for a kept copy is taken
        ASSERT_NO_FATAL_FAILURE(writeConfig(
            QStringLiteral("orvex70.ini.bad%1").arg(n > 1 ? QString::number(n) : QString()), "taken"));
    }
    answers.answer(QStringLiteral("OK"));
    ASSERT_NO_FATAL_FAILURE(startLive()); // both loads find the file still there

    ASSERT_EQ(answers.seen().size(), 1);
    EXPECT_TRUE(answers.seen().first().text.endsWith(
        QStringLiteral("These files could not be kept aside and will be replaced when the settings are "
                       "saved:\n") +
        QDir::toNativeSeparators(configPath(QStringLiteral("orvex70.ini")))))
        << answers.seen().first().text.toStdString();
}

} // namespace
} // namespace orvex::test
