// The handler halves of the device commands on a fake host: the dialogs they show, the checks on
// what the technician enters, and the request each one posts (or does not).
#include "commands_fixture.h"
#include "main/commands/command_texts.h"

#include <QLabel>
#include <QLineEdit>
#include <functional>

using namespace orvex::core;
using namespace orvex::dialogs;
using namespace orvex::link;
using namespace orvex::main;

namespace orvex::test {
namespace {

namespace text = command_text;

// Turns a plain character constant into a QString so that it can be compared with a
// QStringLiteral.
QString latin(const char* s) {
    return QString::fromLatin1(s);
}

// OK in the interpolation dialog with `typed` in its edit box.
std::function<void(QDialog&)> typeInto(const QString& typed, QString* shownBefore = nullptr) {
    // The returned function runs later, inside the click, so the string behind `shownBefore` must
    // still exist then. `typed` is captured by value and has no such limit.
    return [typed, shownBefore](QDialog& dialog) {
        // A reference cast throws std::bad_cast when the command opens some other dialog, so the
        // answer is never given to the wrong one.
        auto& edit = dynamic_cast<TEditDialogForm&>(dialog);
        if (shownBefore != nullptr) {
            *shownBefore = edit.EditBox()->text();
        }
        edit.EditBox()->setText(typed);
    };
}

// The choice dialog: `item` chosen (-1 leaves the selection as it is); the preselected item noted.
std::function<void(QDialog&)> chooseItem(int item, int* preselected = nullptr) {
    return [item, preselected](QDialog& dialog) {
        auto& radio = dynamic_cast<TRadioDialog&>(dialog);
        if (preselected != nullptr) {
            *preselected = radio.itemIndex();
        }
        // With -1 the selection stays as the command set it, so a test can accept the preselected
        // item or, where there is none, accept with nothing chosen.
        if (item >= 0) {
            radio.setItemIndex(item);
        }
    };
}

// ---- Set interpolation -----------------------------------------------------------------------------

TEST_F(CommandsTest, InterpolationDialogShowsTheCurrentValueAndItsTexts) {
    QString shown;
    // Queued before the click, which returns only after the dialog has been answered.
    script.answerDialog(QDialog::Accepted, typeInto(QStringLiteral("4096"), &shown));
    commands.SetInterpolationClick();

    TEditDialogForm& edit = host.edit();
    EXPECT_EQ(edit.windowTitle(), QStringLiteral("Input New Interpolation Level"));
    // The link keeps the interpolation as a code one lower than the value the technician reads,
    // hence the + 1.
    EXPECT_EQ(shown, QString::number(host.link().InterpolationCode() + 1));
    EXPECT_EQ(edit.Information()->text(), QStringLiteral("Enter an integer between 4 and 4096"));
    EXPECT_EQ(edit.StaticText1()->text(),
              QStringLiteral("Warning:  Changing the interpolation level while operating"));
    EXPECT_EQ(edit.StaticText2()->text(), QStringLiteral("in closed loop control is not recommended."));
    // isHidden tells whether a label itself was hidden. isVisible would be false here for all
    // three, because the dialog around them has already closed.
    EXPECT_FALSE(edit.Information()->isHidden());
    EXPECT_FALSE(edit.StaticText1()->isHidden());
    EXPECT_FALSE(edit.StaticText2()->isHidden());

    // 4096 is the largest interpolation: code 4095.
    EXPECT_EQ(commands.interpolationCode(), 4095);
    EXPECT_TRUE(host.pending);
    // The handler only posts; the register is written when the request is served, 300 ms being the
    // delay asked for.
    EXPECT_EQ(host.posts, (QList<PostedRequest>{{ReadWriteRequest::SetInterpolation, 300}}));
}

TEST_F(CommandsTest, InterpolationOutsideTheRangeAsksAgainWithTheRangeMessage) {
    // 4097 and 3 lie just outside the two ends of the range. Answers are used in the order they
    // are queued, so each refused value is followed by the OK for its message and then by the next
    // dialog.
    script.answerDialog(QDialog::Accepted, typeInto(QStringLiteral("4097")));
    script.answerMessage(0);
    script.answerDialog(QDialog::Accepted, typeInto(QStringLiteral("3")));
    script.answerMessage(0);
    script.answerDialog(QDialog::Accepted, typeInto(QStringLiteral("1024")));
    commands.SetInterpolationClick();

    EXPECT_EQ(script.dialogsShown, 3);
    ASSERT_EQ(script.messages.size(), 2);
    for (const AskedMessage& message : script.messages) {
        EXPECT_EQ(message.kind, MessageKind::Information);
        EXPECT_EQ(message.text, QStringLiteral("Please input an integer between 4 and 4096"));
        EXPECT_EQ(message.buttons, QStringList{QStringLiteral("OK")});
    }
    // Only the accepted value is kept, 1024 as code 1023, and the two refused tries post nothing.
    EXPECT_EQ(commands.interpolationCode(), 1023);
    EXPECT_EQ(host.posts, (QList<PostedRequest>{{ReadWriteRequest::SetInterpolation, 300}}));
}

TEST_F(CommandsTest, InterpolationThatIsNotAnIntegerAsksAgainWithoutAMessage) {
    script.answerDialog(QDialog::Accepted, typeInto(QStringLiteral("12.5")));
    script.answerDialog(QDialog::Accepted, typeInto(QStringLiteral("abc")));
    // Text that is not an integer opens the dialog again without end, so a cancel is needed to
    // leave the loop.
    script.answerDialog(QDialog::Rejected);
    commands.SetInterpolationClick();

    EXPECT_EQ(script.dialogsShown, 3);
    EXPECT_TRUE(script.messages.isEmpty());
    EXPECT_TRUE(host.posts.isEmpty());
    EXPECT_FALSE(host.pending);
}

TEST_F(CommandsTest, InterpolationCancelledOrEmptyDoesNothing) {
    // The box holds a valid 512, so it is the cancel and not the text that stops the command.
    script.answerDialog(QDialog::Rejected, typeInto(QStringLiteral("512")));
    commands.SetInterpolationClick();
    // OK on an empty box counts as a cancel: the dialog is not shown again, which is why two
    // clicks give two dialogs.
    script.answerDialog(QDialog::Accepted, typeInto(QString()));
    commands.SetInterpolationClick();

    EXPECT_EQ(script.dialogsShown, 2);
    EXPECT_TRUE(script.messages.isEmpty());
    EXPECT_TRUE(host.posts.isEmpty());
    EXPECT_FALSE(host.pending);
}

// ---- Set output frequency ----------------------------------------------------------------------------

TEST_F(CommandsTest, FrequencyDialogOffersTheItemsOfTheType) {
    host.type = ze70::ElectronicsType::ZE70x; // the unread register holds 0: the first item is preselected
    // -1 already means that no item is selected, so -2 marks a value the dialog answer has not yet
    // filled in.
    int preselected = -2;
    script.answerDialog(QDialog::Accepted, chooseItem(7, &preselected));
    commands.SetFrequencyClick();

    TRadioDialog& radio = host.radio();
    EXPECT_EQ(radio.windowTitle(), QStringLiteral("Choose New Maximum Output Frequency"));
    EXPECT_EQ(radio.warning(),
              QStringLiteral("Warning:  Changing the output frequency while operating in closed "
                             "loop control is not recommended."));
    // The list depends on the type: eight items here, six for the fixture's default type in the
    // next test.
    EXPECT_EQ(radio.items().size(), 8);
    EXPECT_EQ(preselected, 0);
    // Item 7 of a ZE70x is "3.125 MHz": code 2.
    EXPECT_EQ(commands.frequencyCode(), 2);
    EXPECT_TRUE(host.pending);
    EXPECT_EQ(host.posts, (QList<PostedRequest>{{ReadWriteRequest::SetFrequency, 300}}));
}

TEST_F(CommandsTest, FrequencyCancelledLeavesCommandPendingSet) {
    // An item is selected before the cancel, so a selection alone must not lead to a request.
    script.answerDialog(QDialog::Rejected, chooseItem(2));
    commands.SetFrequencyClick();

    EXPECT_EQ(host.radio().items().size(), 6);
    // A replay that ends now is not taken for a Stop until the next Acquire, Stop or View.
    EXPECT_TRUE(host.pending);
    EXPECT_TRUE(host.posts.isEmpty());
}

TEST_F(CommandsTest, FrequencyOkWithNothingChosenWritesNothing) {
    // A ZE70c whose register holds a code it has no item for: none preselected.
    host.type = ze70::ElectronicsType::ZE70c;
    int preselected = -2;
    script.answerDialog(QDialog::Accepted, chooseItem(-1, &preselected));
    commands.SetFrequencyClick();

    EXPECT_EQ(preselected, -1);
    // With item index -1 there is no code to send, so OK posts no request.
    EXPECT_TRUE(host.posts.isEmpty());
}

// ---- Confirmed commands: center index, zero counter, software reset ----------------------------------

struct ConfirmedCommand {
    // Names the command in failure messages, since one test body runs them all.
    const char* name;
    std::function<void(DeviceCommands&)> click;
    // The full text expected in the message box.
    const char* warning;
    ReadWriteRequest request;
    // The delay the request is posted with, in milliseconds.
    int delayMs;
};

// The warnings as the technician reads them.
const char kCenterIndexWarning[] =
    "This will center the encoder's index output pulse within the scale's index mark. The "
    "index pulse will also be aligned with the A-quad-B outputs for maximum repeatability. "
    "To proceed, click OK and move the sensor past the scale's index mark in each direction "
    "until the message 'index centered' appears. To exit without centering the index pulse, "
    "click Cancel.";
// Written out here and not taken from command_texts.h, so a change to the wording there makes the
// comparison fail. The double spaces count as well.
const char kZeroPositionWarning[] =
    "This will zero the position count in the Orvex Electronics and should not be performed "
    "if operating in closed loop control.  To continue, click OK and To exit without zeroing "
    "the position, click Cancel.";
const char kSoftwareResetWarning[] =
    "This will perform a system reset of the Orvex electronics.  This command can be helpful "
    "if you desire to clear the contents of the data registers in the Orvex electronics.  "
    "This function should not be used if the electronics are currently being used by any "
    "device, controller, or other program besides this software.  To proceed, click OK, to "
    "exit without performing a system reset, click Cancel.";

// Used by both tests below, for OK and for cancel. The software reset is posted with 600 ms, the
// other two with 300.
const ConfirmedCommand kConfirmed[] = {
    {"center index", [](DeviceCommands& c) { c.CenterIndexClick(); }, kCenterIndexWarning,
     ReadWriteRequest::CenterIndex, 300},
    {"zero counter", [](DeviceCommands& c) { c.ZeroPositionClick(); }, kZeroPositionWarning,
     ReadWriteRequest::ZeroHardwareCounter, 300},
    {"software reset", [](DeviceCommands& c) { c.SoftwareResetClick(); }, kSoftwareResetWarning,
     ReadWriteRequest::ResetElectronics, 600},
};

TEST_F(CommandsTest, ConfirmedCommandsPostOnOk) {
    for (const ConfirmedCommand& command : kConfirmed) {
        // The fixture is shared by the whole loop; without these resets the posts and messages of
        // the command before would still be there and the exact comparisons would fail.
        host.posts.clear();
        host.pending = false;
        script.messages.clear();
        script.answerMessage(0);
        command.click(commands);

        ASSERT_EQ(script.messages.size(), 1) << command.name;
        EXPECT_EQ(script.messages[0].kind, MessageKind::Warning) << command.name;
        EXPECT_EQ(script.messages[0].text, QString::fromLatin1(command.warning)) << command.name;
        // The order fixes what the scripted answers mean: 0 is OK and 1 is Cancel.
        EXPECT_EQ(script.messages[0].buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
        EXPECT_TRUE(host.pending) << command.name;
        EXPECT_EQ(host.posts, (QList<PostedRequest>{{command.request, command.delayMs}})) << command.name;
    }
}

TEST_F(CommandsTest, ConfirmedCommandsDoNothingOnCancelOrTheCloseBox) {
    for (const ConfirmedCommand& command : kConfirmed) {
        // 1 presses Cancel and -1 stands for the close box; both must count as a refusal.
        for (const int answer : {1, -1}) {
            script.answerMessage(answer);
            command.click(commands);
            // Nothing is reset between rounds, so a flag or request left behind by one command
            // would also fail the rounds after it.
            EXPECT_FALSE(host.pending) << command.name << " answer " << answer;
            EXPECT_TRUE(host.posts.isEmpty()) << command.name << " answer " << answer;
        }
    }
    // The software reset is among these commands, and its hourglass may appear only after OK.
    EXPECT_NE(host.form().cursor().shape(), Qt::WaitCursor);
}

// Checks the constant itself, while the test of the confirmed commands checks the text that
// reaches the message box.
TEST_F(CommandsTest, CenterIndexWarningIsTheExactText) {
    EXPECT_EQ(latin(text::kCenterIndexWarning),
              QStringLiteral(
                  "This will center the encoder's index output pulse within the scale's index mark. The "
                  "index pulse will also be aligned with the A-quad-B outputs for maximum repeatability. "
                  "To proceed, click OK and move the sensor past the scale's index mark in each "
                  "direction until the message 'index centered' appears. To exit without centering the "
                  "index pulse, click Cancel."));
}

TEST_F(CommandsTest, SoftwareResetShowsTheHourglassUntilServed) {
    script.answerMessage(0);
    commands.SoftwareResetClick();
    // The click sets the hourglass and the served request takes it away, so it covers the whole
    // wait between the two.
    EXPECT_EQ(host.form().cursor().shape(), Qt::WaitCursor);

    commands.ServeResetElectronics(); // no electronics: the sync fails, nothing is reported
    EXPECT_NE(host.form().cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(host.communicationErrors, 0);
    // Unlike the bodies that open the communication-error dialog, a reset that fails still ends in
    // the common tail, and the zero request is set all the same.
    EXPECT_EQ(host.commonTails, 1);
    EXPECT_TRUE(host.link().ZeroRequested());
}

TEST_F(CommandsTest, ResetPositionIsServedAtOnce) {
    commands.ResetPositionClick();
    // The click itself sets the request on the link: nothing is posted, no question is asked and
    // the pending flag stays clear.
    EXPECT_TRUE(host.link().ZeroRequested());
    EXPECT_TRUE(host.posts.isEmpty());
    EXPECT_FALSE(host.pending);
    EXPECT_TRUE(script.messages.isEmpty());
}

TEST_F(CommandsTest, ShowInfoPostsWithoutAsking) {
    commands.ShowInfoClick();
    EXPECT_TRUE(host.pending);
    EXPECT_EQ(host.posts, (QList<PostedRequest>{{ReadWriteRequest::ShowInfo, 300}}));
}

// ---- Engineering ---------------------------------------------------------------------------------------

TEST_F(CommandsTest, EngineeringSetupOffersDisableEveryTime) {
    int preselected = -2;
    script.answerDialog(QDialog::Accepted, chooseItem(0, &preselected));
    commands.EngineeringSetupClick();
    TRadioDialog& radio = host.radio();
    EXPECT_EQ(radio.windowTitle(), QStringLiteral("Engineering Display Settings"));
    EXPECT_EQ(radio.warning(),
              QStringLiteral(
                  "Warning:  Please review all Orvex documentation before enabling writing in engineering "
                  "mode.  Also verify that only valid data is being sent.  Remember all data sent is in "
                  "hexadecimal"));
    EXPECT_EQ(radio.items(), (QStringList{QStringLiteral("Enable Engineering Write Buttons"),
                                          QStringLiteral("Disable Engineering Write Buttons")}));
    // Item 1, Disable, is preselected, so writing is enabled only if the technician picks item 0.
    EXPECT_EQ(preselected, 1);
    EXPECT_TRUE(host.engineering().WriteEnabled());
    EXPECT_EQ(host.activations, 1);

    // Enabled now, yet the dialog offers Disable again; Cancel changes nothing.
    script.answerDialog(QDialog::Rejected, chooseItem(-1, &preselected));
    commands.EngineeringSetupClick();
    EXPECT_EQ(preselected, 1);
    EXPECT_TRUE(host.engineering().WriteEnabled());
    // The count grows on Cancel too: the window is activated whenever the dialog closes.
    EXPECT_EQ(host.activations, 2);

    // No item is chosen, so OK accepts the preselected Disable and turns writing off again.
    script.answerDialog(QDialog::Accepted);
    commands.EngineeringSetupClick();
    EXPECT_FALSE(host.engineering().WriteEnabled());
    EXPECT_TRUE(host.posts.isEmpty());
}

TEST_F(CommandsTest, EngineeringWriteKeepsTheWordAndLeavesCommandPendingAlone) {
    // Both starting values are tried, because one alone could not tell a flag left alone from a
    // flag set to that value.
    for (const bool pending : {false, true}) {
        host.pending = pending;
        host.posts.clear();
        commands.EngineeringWriteRequested(0x82000Au);
        // The word is kept in the commands object, since the posted request holds only its kind
        // and delay.
        EXPECT_EQ(commands.engineeringRegisterWord(), 0x82000Au);
        EXPECT_EQ(host.pending, pending);
        EXPECT_EQ(host.posts, (QList<PostedRequest>{{ReadWriteRequest::EngineeringWrite, 800}}));
    }
}

// ---- Save, load, clear: the handler halves --------------------------------------------------------------

TEST_F(CommandsTest, SaveMenuSwitchesToTheDataSetsDisplayForTheRequest) {
    host.current = DisplayMode::StatusAndSetup;
    commands.SaveDataClick(DataSet::EncoderSignal);
    EXPECT_EQ(host.controlsEnabled, QList<bool>{false});
    EXPECT_TRUE(host.pending);
    // The display shown before is remembered so that ServeSaveData can go back to it.
    EXPECT_EQ(host.previous, DisplayMode::StatusAndSetup);
    EXPECT_EQ(host.current, DisplayMode::EncoderSignal);
    EXPECT_EQ(host.posts, (QList<PostedRequest>{{ReadWriteRequest::SaveData, 300}}));
}

TEST_F(CommandsTest, SaveDataButtonSavesTheCurrentDisplay) {
    host.current = DisplayMode::SignalStrength;
    commands.SaveDataButtonClick();
    // Unlike the menu, the button does not disable the controls, and since previous and current
    // are the same, the return afterwards changes nothing.
    EXPECT_TRUE(host.controlsEnabled.isEmpty());
    EXPECT_EQ(host.previous, DisplayMode::SignalStrength);
    EXPECT_EQ(host.current, DisplayMode::SignalStrength);
    EXPECT_EQ(host.posts, (QList<PostedRequest>{{ReadWriteRequest::SaveData, 300}}));
}

TEST_F(CommandsTest, LoadPostsTheRequest) {
    commands.LoadDataClick();
    EXPECT_TRUE(host.pending);
    EXPECT_EQ(host.posts, (QList<PostedRequest>{{ReadWriteRequest::LoadData, 300}}));
    EXPECT_TRUE(script.openRequests.isEmpty()); // the open dialog comes with the request
}

TEST_F(CommandsTest, ClearBuffersStoresTheTargetAndLeavesCommandPendingAlone) {
    for (int target = 0; target <= 4; ++target) {
        host.posts.clear();
        // Pending starts true for targets 0, 2 and 4 and false for 1 and 3, so a handler that set
        // or cleared it would fail for some target.
        host.pending = target % 2 == 0;
        commands.ClearBuffersClick(target);
        EXPECT_EQ(commands.clearTarget(), target);
        EXPECT_EQ(host.pending, target % 2 == 0);
        EXPECT_EQ(host.posts, (QList<PostedRequest>{{ReadWriteRequest::ClearBuffers, 400}}));
    }
    host.posts.clear();
    // 5 and -1 lie just outside the range 0 to 4. They are ignored: nothing is posted and the
    // target stays 4, from the last round of the loop.
    commands.ClearBuffersClick(5);
    commands.ClearBuffersClick(-1);
    EXPECT_TRUE(host.posts.isEmpty());
    EXPECT_EQ(commands.clearTarget(), 4);
}

} // namespace
} // namespace orvex::test
