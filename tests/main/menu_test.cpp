/*
 * Checks that the main window's menu items, shortcuts and buttons raise the right FormCommand.
 * Each test builds a fresh form with a signal spy on commandTriggered, acts on the form as a user
 * would, and takes the recorded command out of the spy again. Because the spy is emptied after
 * each action, a count of exactly one also shows that no second command was raised. Tests that
 * send keys or clicks show the form first, and those that use shortcuts also wait until it is the
 * active window.
 */
#include "main/form_components.h"
#include "main/main_form.h"
#include "main/main_menu.h"
#include "qt_environment.h"
#include "widgets/speed_button.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvex::main;

namespace orvex {
namespace {

// One menu entry as it must appear; menu and name are object names used for the lookup, caption is
// the visible text with its & mnemonic.
struct Item {
    const char* menu; // object name of the menu or submenu holding it
    const char* name;
    const char* caption;
    const char* shortcut;
    FormCommand command;
};

using C = FormCommand;

// Entries of a submenu carry the submenu's own name as holder, for example Savedata1 rather than
// File1. The two submenus are not rows here; MenuBarHoldsTheFiveMenusInOrder checks where they
// hang. Some names differ only in their last digit, such as EncoderSignal1 under Save and
// EncoderSignal2 under Clear Data Buffers, and they stand for different commands.
const Item kItems[] = {
    {"File1", "Loaddata1", "&Load...", "", C::Loaddata1},
    {"Savedata1", "StatusandSetup1", "&Status and Setup Data", "", C::StatusandSetup1},
    {"Savedata1", "EncoderSignal1", "&Encoder Signal Data", "", C::EncoderSignal1},
    {"Savedata1", "SignalStrengthData1", "Signal S&trength Data", "", C::SignalStrengthData1},
    {"Savedata1", "PositionandVelocityData1", "&Position and Velocity Data", "", C::PositionandVelocityData1},
    {"File1", "Exit1", "E&xit", "", C::Exit1},
    {"View1", "Mainwindow1", "&Status and Setup", "F2", C::Mainwindow1},
    {"View1", "Lissajous1", "&Encoder Signal Plot", "F3", C::Lissajous1},
    {"View1", "SignalMonitor1", "Signal Strength &Plot", "F4", C::SignalMonitor1},
    {"View1", "EncoderPositionPlot1", "Encoder Position Plot", "F5", C::EncoderPositionPlot1},
    {"View1", "Engineering1", "Engineering &Display", "F6", C::Engineering1},
    {"View1", "Resetalarms1", "&Alarm History Log...", "F7", C::Resetalarms1},
    {"View1", "Orvexversion1", "Orvex Electronics &Info...", "", C::Orvexversion1},
    {"Settings1", "Interpolation1", "&Interpolation...", "F9", C::Interpolation1},
    {"Settings1", "Bandwidth1", "Output &Frequency...", "F10", C::Bandwidth1},
    {"Settings1", "Encoder1", "&Units...", "F11", C::Encoder1},
    {"Settings1", "EngineeringDisplay1", "&Engineering Display Setup...", "", C::EngineeringDisplay1},
    {"ResetDataBuffers1", "SetupandStatus1", "&Setup and Status", "Ctrl+M", C::SetupandStatus1},
    {"ResetDataBuffers1", "EncoderSignal2", "&Encoder Signal", "Ctrl+E", C::EncoderSignal2},
    {"ResetDataBuffers1", "SignalStrength1", "&Signal Strength", "Ctrl+S", C::SignalStrength1},
    {"ResetDataBuffers1", "EncoderPositionandVelocity1", "Encoder &Position and Velocity", "Ctrl+P",
     C::EncoderPositionandVelocity1},
    {"ResetDataBuffers1", "All1", "&All Buffers", "Ctrl+A", C::All1},
    {"Tools1", "LocateIndex1", "&Center Index", "", C::LocateIndex1},
    {"Tools1", "ResetPosition1", "&Reset Position", "F12", C::ResetPosition1},
    {"Tools1", "Zeroposition1", "&Zero Hardware Position Counter", "", C::Zeroposition1},
    {"Tools1", "SoftwareSystemReset1", "Software System &Reset - Active Com Port", "",
     C::SoftwareSystemReset1},
    {"Tools1", "SearchForElectronics1", "&Search For Orvex Electronics", "", C::SearchForElectronics1},
    // Added beside the items above: the Alignment window.
    {"Tools1", "Alignment1", "&Alignment...", "Ctrl+L", C::Alignment1},
    {"Help1", "Encoderinstallationwizard1", "Encoder &Installation Wizard", "F8",
     C::Encoderinstallationwizard1},
    {"Help1", "Orvexsoftwarehelp1", "&Orvex Software Help", "F1", C::Orvexsoftwarehelp1},
    {"Help1", "AboutOrvexSoftware1", "&About Orvex Software...", "", C::AboutOrvexSoftware1},
};

// GoogleTest creates a new fixture for each test, so every test starts with its own form and an
// empty spy.
class MenuTest : public testing::Test {
protected:
    TMainForm form{test::screen(test::kMediumScreen)};
    // Must stay below form: members are initialised in order of declaration, and the spy connects
    // to the finished form.
    QSignalSpy commands{&form, &TMainForm::commandTriggered};

    // Takes the newest emission out of the spy, so the next action can again be checked against a
    // count of 1. The spy must not be empty, which is why callers first assert the count.
    FormCommand lastCommand() { return commands.takeLast().at(0).value<FormCommand>(); }
};

TEST_F(MenuTest, MenuBarHoldsTheFiveMenusInOrder) {
    EXPECT_EQ(form.menuBar()->objectName(), QStringLiteral("MainMenu1"));
    QStringList captions;
    for (const QAction* action : form.menuBar()->actions()) {
        captions << action->text();
    }
    // The whole list is compared, so a missing, extra or moved menu fails.
    EXPECT_EQ(captions, (QStringList{"&File", "&View", "&Settings", "&Tools", "&Help"}));
    EXPECT_EQ(form.menu().menu(QStringLiteral("Savedata1"))->title(), QStringLiteral("&Save"));
    EXPECT_EQ(form.menu().menu(QStringLiteral("ResetDataBuffers1"))->title(),
              QStringLiteral("Clear Data Buffers"));
    // A submenu is reachable in two ways: menu() gives the QMenu and item() gives the action that
    // opens it. It is the action that has to be found in the parent menu.
    EXPECT_TRUE(form.menu()
                    .menu(QStringLiteral("File1"))
                    ->actions()
                    .contains(form.menu().item(QStringLiteral("Savedata1"))));
    EXPECT_TRUE(form.menu()
                    .menu(QStringLiteral("Tools1"))
                    ->actions()
                    .contains(form.menu().item(QStringLiteral("ResetDataBuffers1"))));
}

TEST_F(MenuTest, EveryItemHasItsCaptionShortcutPlaceAndCommand) {
    for (const Item& item : kItems) {
        SCOPED_TRACE(item.name);
        QAction* action = form.menu().item(QString::fromLatin1(item.name));
        // An assertion rather than an expectation, because the following lines dereference the
        // pointer.
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->objectName(), QString::fromLatin1(item.name));
        EXPECT_EQ(action->text(), QString::fromLatin1(item.caption));
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(item.shortcut)));
        const QMenu* holder = form.menu().menu(QString::fromLatin1(item.menu));
        ASSERT_NE(holder, nullptr);
        EXPECT_TRUE(holder->actions().contains(action));
        // trigger() does nothing on a disabled action, so this also requires each item to be
        // enabled in a newly built form. The form need not be shown for it.
        action->trigger();
        ASSERT_EQ(commands.size(), 1);
        EXPECT_EQ(lastCommand(), item.command);
    }
}

TEST_F(MenuTest, ShortcutKeysReachTheirItems) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    // Qt delivers a window's shortcuts only while that window is active, so sending the key
    // earlier could leave the spy empty.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_F3);
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(lastCommand(), C::Lissajous1);
    // Covers a shortcut with a modifier, on an item that sits in a submenu which has not been
    // opened.
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(lastCommand(), C::EncoderPositionandVelocity1);
}

// The added item comes after every item of the original Tools menu, which keep their order.
TEST_F(MenuTest, ToolsMenuKeepsItsItemsInOrderWithTheAlignmentItemLast) {
    QStringList names;
    // The submenu counts as one entry through its action. A separator would also add an entry to
    // the list and make the comparison fail.
    for (const QAction* action : form.menu().menu(QStringLiteral("Tools1"))->actions()) {
        names << action->objectName();
    }
    EXPECT_EQ(names, (QStringList{"ResetDataBuffers1", "LocateIndex1", "ResetPosition1", "Zeroposition1",
                                  "SoftwareSystemReset1", "SearchForElectronics1", "Alignment1"}));
}

TEST_F(MenuTest, TheAlignmentShortcutReachesItsItem) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(lastCommand(), C::Alignment1);
}

TEST_F(MenuTest, ButtonClicksRaiseTheirCommands) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Pairs the object name of a button with its command. These commands are separate from those
    // of the menu items, even where the purpose is close: ResetPositionButton and ResetPosition1
    // are two values.
    const std::pair<const char*, FormCommand> buttons[] = {
        {"AcquireButton", C::AcquireButton},
        {"StopButton", C::StopButton},
        {"ReviewButton", C::ReviewButton},
        {"FastButton", C::FastButton},
        {"CenterIndexButton", C::CenterIndexButton},
        {"SetFrequencyButton", C::SetFrequencyButton},
        {"SetInterpolationButton", C::SetInterpolationButton},
        {"EncoderSignalButton", C::EncoderSignalButton},
        {"SignalStrengthButton", C::SignalStrengthButton},
        {"PositionButton", C::PositionButton},
        {"ResetAlarmsButton", C::ResetAlarmsButton},
        {"AlarmHistoryButton", C::AlarmHistoryButton},
        {"ResetPositionButton", C::ResetPositionButton},
    };
    for (const auto& [name, command] : buttons) {
        SCOPED_TRACE(name);
        QWidget* button = form.components().byName(QString::fromLatin1(name));
        // Without a position the click lands in the middle of the button. As the spy is drained in
        // every round, an emission left over from one button would be noticed at the next.
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(commands.size(), 1);
        EXPECT_EQ(lastCommand(), command);
    }
}

// The acquire button stands in for the controls that EnableCommandControls switches. The count of
// 0 also shows that neither showing the form nor disabling its controls raises a command.
TEST_F(MenuTest, DisabledButtonsRaiseNothing) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.EnableCommandControls(false);
    QTest::mouseClick(form.components().AcquireButton, Qt::LeftButton);
    EXPECT_EQ(commands.size(), 0);
}

} // namespace
} // namespace orvex
