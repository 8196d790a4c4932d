// The plot displays' own settings: Apply in the plot settings window (posted, served once the
// thread has ended, saved, the plot restarted with the new length) and the plot-type selector.
#include "core/settings_files.h"
#include "dialogs/plot_settings_form.h"
#include "dialogs/radio_group.h"
#include "main/form_components.h"
#include "main/main_form.h"
#include "support/program_fixture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace orvex::core;
using namespace orvex::dialogs;
using namespace orvex::link;
using namespace orvex::main;

namespace orvex::test {
namespace {

// Follows a change made in the plot settings window or the plot-type selector into the settings in
// memory and the settings file, and for plot lengths into the link too. switchTo brings up a live
// plot display first; the tests then work the real widgets. Apply just posts a request, so its
// results are read after runUntilServed, whereas a plot type takes effect within the click.
class PlotSettings : public ProgramTest {
protected:
    // The data set must be the one the button leads to, since its thread flag is the sign that the
    // new display is reading; with another one the wait would run out.
    void switchTo(const char* button, DataSet shown) {
        ASSERT_NO_FATAL_FAILURE(click(button));
        ASSERT_TRUE(runUntilServed());
        ASSERT_TRUE(runUntil([this, shown] { return link()->ringState(shown).threadActive.load(); }));
        // The thread can be up before the buttons are released, so this is waited for separately
        // and the next click finds the form ready.
        ASSERT_TRUE(runUntil([this] { return buttonEnabled("AcquireButton"); }, std::chrono::seconds(2)));
    }
    QByteArray settingsFile() {
        QFile file(configPath(QString::fromLatin1(kSettingsFileName)));
        // A file that cannot be opened reads as empty, so a contains check fails instead of
        // passing by accident.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(PlotSettings, ApplyChangesTheEncoderPlotLengthSavesItAndRestartsThePlot) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    ASSERT_NO_FATAL_FAILURE(switchTo("EncoderSignalButton", DataSet::EncoderSignal));
    ASSERT_NO_FATAL_FAILURE(click("SetInterpolationButton")); // "Plot Settings" on a plot display
    TPlotSettingsForm& window = *program->plotSettings();
    ASSERT_TRUE(window.isVisible());
    auto* value = window.findChild<QLineEdit*>(QStringLiteral("displaybox"));
    ASSERT_NE(value, nullptr);
    value->setText(QStringLiteral("300"));
    window.findChild<QPushButton*>(QStringLiteral("applybutton"))->click();

    // Checked before the event loop turns again: the click has posted the request, but the new
    // length is not yet expected to be in force.
    EXPECT_EQ(controller().dispatcher().pending(), ReadWriteRequest::ApplyPlotSettings);
    EXPECT_TRUE(state().commandPending);
    ASSERT_TRUE(runUntilServed());
    EXPECT_EQ(state().settings.lissplot, 300);
    EXPECT_EQ(link()->LissajousPoints(), 300);
    // The line ending is part of the match, so "lissplot=3000" would not pass for 300.
    EXPECT_TRUE(settingsFile().contains("lissplot=300\r\n"));
    ASSERT_TRUE(runUntil([this] { return link()->ringState(DataSet::EncoderSignal).threadActive.load(); }));
}

TEST_F(PlotSettings, ThePlotTypeSelectorChangesThePositionPlotAndSavesTheChoice) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    ASSERT_NO_FATAL_FAILURE(switchTo("PositionButton", DataSet::PositionVelocity));
    RadioGroup& group = *form().components().PlotTypeGroup;
    ASSERT_TRUE(group.isVisible());
    const QList<QRadioButton*> items = group.findChildren<QRadioButton*>();
    // Must hold before items[2] is used, because the buttons are picked by position and position 2
    // is stored as plot type 2.
    ASSERT_EQ(items.size(), 3);
    items[2]->click(); // "both"
    EXPECT_EQ(state().settings.positionplottype, 2);
    EXPECT_TRUE(settingsFile().contains("positionplottype=2\r\n"));
    EXPECT_EQ(form().components().PlotDescriptionText->text(),
              QStringLiteral("position and velocity  vs.  time"));
}

// The value box shows at most three significant digits: 12.25 s reads "12.3". Apply without a change
// keeps 12.25 s, in the settings, the link and the settings file.
TEST_F(PlotSettings, SecondsShownRoundedAndAppliedUnchangedStayAsTheyWere) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    ASSERT_NO_FATAL_FAILURE(switchTo("PositionButton", DataSet::PositionVelocity));
    // The window and its two widgets are looked up once and used for both openings.
    TPlotSettingsForm& window = *program->plotSettings();
    auto* value = window.findChild<QLineEdit*>(QStringLiteral("displaybox"));
    auto* apply = window.findChild<QPushButton*>(QStringLiteral("applybutton"));

    ASSERT_NO_FATAL_FAILURE(click("SetInterpolationButton")); // "Plot Settings" on a plot display
    ASSERT_TRUE(window.isVisible());
    ASSERT_NE(value, nullptr);
    ASSERT_NE(apply, nullptr);
    value->setText(QStringLiteral("12.25"));
    apply->click();
    ASSERT_TRUE(runUntilServed());
    // 12.25 has an exact binary form, so comparing floats for equality is sound here.
    ASSERT_EQ(state().settings.positionplot, 12.25f);
    ASSERT_TRUE(
        runUntil([this] { return buttonEnabled("SetInterpolationButton"); }, std::chrono::seconds(2)));

    ASSERT_NO_FATAL_FAILURE(click("SetInterpolationButton"));
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(value->text(), QStringLiteral("12.3"));
    apply->click();
    ASSERT_TRUE(runUntilServed());
    // The box read "12.3", so taking its text at face value would have stored 12.3 and lost the
    // finer value.
    EXPECT_EQ(state().settings.positionplot, 12.25f);
    EXPECT_EQ(link()->positionPlot().positionSeconds, 12.25f);
    EXPECT_TRUE(settingsFile().contains("positionplot=12.25\r\n"));
}

} // namespace
} // namespace orvex::test
