/*
 * Checks which buttons and menu items can be used as the form moves between live mode, demo mode,
 * a busy state and its displays. Name tables list the controls that must switch together, and each
 * test calls one or more form methods and then reads isEnabled() by object name. Many tests first
 * put the form in the opposite state, so that the call under test has to make the change itself.
 */
#include "dialogs/radio_group.h"
#include "main/form_components.h"
#include "main/main_form.h"
#include "main/main_menu.h"
#include "qt_environment.h"
#include "widgets/speed_button.h"

#include <QAction>
#include <gtest/gtest.h>

using namespace orvex::main;

namespace orvex {
namespace {

// ResetPositionButton is left out on purpose: it stays usable while the command controls are off,
// but demo mode disables it, so the tests check it separately.
const char* const kCommandButtons[] = {
    "SetFrequencyButton",     "EncoderSignalButton", "SignalStrengthButton",
    "PositionButton",         "AcquireButton",       "StopButton",
    "ReviewButton",           "FastButton",          "CenterIndexButton",
    "SetInterpolationButton", "ResetAlarmsButton",   "AlarmHistoryButton",
};
const char* const kViewItems[] = {"Mainwindow1", "Lissajous1", "SignalMonitor1", "EncoderPositionPlot1",
                                  "Engineering1"};
// These items follow the display: disabled while the encoder signal plot is up and enabled again
// by the status display, unless the form is in demo mode.
const char* const kStatusDisplayItems[] = {"Resetalarms1",   "Orvexversion1", "Interpolation1",
                                           "Bandwidth1",     "Encoder1",      "LocateIndex1",
                                           "ResetPosition1", "Zeroposition1"};
// Contains every entry of kViewItems and kStatusDisplayItems, so a new item that demo mode
// disables belongs here as well as in its own group.
const char* const kDemoItems[] = {
    "Orvexversion1",        "Savedata1",         "Mainwindow1",  "Lissajous1",     "SignalMonitor1",
    "EncoderPositionPlot1", "Engineering1",      "Resetalarms1", "Interpolation1", "Bandwidth1",
    "EngineeringDisplay1",  "Encoder1",          "LocateIndex1", "ResetPosition1", "Zeroposition1",
    "SoftwareSystemReset1", "ResetDataBuffers1",
};
// The Alignment window also serves loaded files, so demo mode keeps it.
const char* const kAlwaysUsable[] = {
    "Loaddata1",           "Exit1",     "Encoderinstallationwizard1", "Orvexsoftwarehelp1",
    "AboutOrvexSoftware1", "Alignment1"};

class EnablingTest : public testing::Test {
protected:
    TMainForm form{test::screen(test::kMediumScreen)};

    bool buttonEnabled(const char* name) const {
        return form.components().byName(QString::fromLatin1(name))->isEnabled();
    }
    // Not const, unlike buttonEnabled, because it goes through form.menu().
    bool itemEnabled(const char* name) { return form.menu().item(QString::fromLatin1(name))->isEnabled(); }
};

TEST_F(EnablingTest, CommandControlsToggleTogetherButNotThePositionReset) {
    form.EnableCommandControls(false);
    for (const char* name : kCommandButtons) {
        EXPECT_FALSE(buttonEnabled(name)) << name;
    }
    for (const char* name : kViewItems) {
        EXPECT_FALSE(itemEnabled(name)) << name;
    }
    EXPECT_TRUE(buttonEnabled("ResetPositionButton"));
    EXPECT_TRUE(itemEnabled("Loaddata1"));
    // The cursor is part of the contract: a wait cursor while commands are off and the arrow once
    // they are back.
    EXPECT_EQ(form.cursor().shape(), Qt::WaitCursor);

    form.EnableCommandControls(true);
    for (const char* name : kCommandButtons) {
        EXPECT_TRUE(buttonEnabled(name)) << name;
    }
    for (const char* name : kViewItems) {
        EXPECT_TRUE(itemEnabled(name)) << name;
    }
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(EnablingTest, DemoModeLeavesLoadExitSearchAndHelp) {
    // Live mode comes first so the controls start enabled and demo mode has to switch them off;
    // the live mode test below uses the reverse order.
    form.applyLiveModeEnabling();
    form.applyDemoModeEnabling();
    for (const char* name : kCommandButtons) {
        EXPECT_FALSE(buttonEnabled(name)) << name;
    }
    EXPECT_FALSE(buttonEnabled("ResetPositionButton"));
    for (const char* name : kDemoItems) {
        EXPECT_FALSE(itemEnabled(name)) << name;
    }
    for (const char* name : kAlwaysUsable) {
        EXPECT_TRUE(itemEnabled(name)) << name;
    }
    // The search runs opposite to the rest: enabled in demo mode, disabled in live mode.
    EXPECT_TRUE(itemEnabled("SearchForElectronics1"));
    EXPECT_FALSE(form.components().PlotTypeGroup->isEnabled());
}

TEST_F(EnablingTest, LiveModeEnablesEverythingButTheSearch) {
    form.applyDemoModeEnabling();
    form.applyLiveModeEnabling();
    for (const char* name : kCommandButtons) {
        EXPECT_TRUE(buttonEnabled(name)) << name;
    }
    EXPECT_TRUE(buttonEnabled("ResetPositionButton"));
    for (const char* name : kDemoItems) {
        EXPECT_TRUE(itemEnabled(name)) << name;
    }
    EXPECT_FALSE(itemEnabled("SearchForElectronics1"));
    EXPECT_TRUE(form.components().PlotTypeGroup->isEnabled());
}

TEST_F(EnablingTest, StatusDisplayItemsFollowTheDisplayOutsideDemoMode) {
    // The plot display turns the items off first, so the second half proves that the status
    // display turns them on again.
    form.ShowEncoderSignalDisplay(0, false);
    for (const char* name : kStatusDisplayItems) {
        EXPECT_FALSE(itemEnabled(name)) << name;
    }
    form.ShowStatusAndSetupDisplay(false);
    for (const char* name : kStatusDisplayItems) {
        EXPECT_TRUE(itemEnabled(name)) << name;
    }
}

TEST_F(EnablingTest, DemoModeStatusDisplayKeepsItsItemsDisabled) {
    form.applyDemoModeEnabling();
    // The argument true tells the display that the form is in demo mode; with false, as in the
    // test above, the same call would enable these items.
    form.ShowStatusAndSetupDisplay(true);
    for (const char* name : kStatusDisplayItems) {
        EXPECT_FALSE(itemEnabled(name)) << name;
    }
}

TEST_F(EnablingTest, PlotDisplaysOfferPlotSettingsOnlyWithElectronics) {
    form.applyDemoModeEnabling();
    form.ShowSignalStrengthDisplay(QStringLiteral("counts"), true);
    EXPECT_FALSE(buttonEnabled("SetInterpolationButton"));
    // The form was put in demo mode and never taken out, yet false enables the button: the
    // argument decides, not the earlier mode. On plot displays this button is captioned "Plot
    // Settings".
    form.ShowSignalStrengthDisplay(QStringLiteral("counts"), false);
    EXPECT_TRUE(buttonEnabled("SetInterpolationButton"));
    EXPECT_FALSE(form.components().SetInterpolationButton->isHidden());
}

TEST_F(EnablingTest, SingleMenuItemsCanBeSwitched) {
    form.setMenuItemEnabled(QStringLiteral("ResetDataBuffers1"), false);
    EXPECT_FALSE(itemEnabled("ResetDataBuffers1"));
    form.setMenuItemEnabled(QStringLiteral("ResetDataBuffers1"), true);
    EXPECT_TRUE(itemEnabled("ResetDataBuffers1"));
}

} // namespace
} // namespace orvex
