// The choice and input dialogs as their callers use them: prepared, shown modally, answered with
// Enter (OK) or Escape (Cancel) from the control that has the focus.
#include "dialogs/edit_dialog_form.h"
#include "dialogs/radio_dialog.h"
#include "support/frequency_choices.h"
#include "support/modal_deadline.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace orvex::dialogs;

namespace orvex {
namespace {

using test::kZe70xFrequencies;

// Runs the dialog modally; once it is shown, `user` acts on it. A dialog still open long after the
// user's actions fails the test and is closed.
int runModal(QDialog& dialog, const std::function<void()>& user) {
    // Lives until this function returns, so it watches over the whole of exec.
    const test::ModalDeadline deadline;
    // exec blocks, so the actions must be queued beforehand; the zero timer fires from the event
    // loop that exec starts. With the dialog as context object, the call is dropped should the
    // dialog be gone.
    QTimer::singleShot(0, &dialog, user);
    return dialog.exec();
}

// Presses a key in the control that has the dialog's focus.
void pressInFocus(QDialog& dialog, Qt::Key key) {
    // Asks the dialog rather than the application for its focus, which also works when the window
    // system has not made the test's window active.
    QWidget* focus = dialog.focusWidget();
    // A fatal failure leaves only this helper, not its caller; a caller that must stop too wraps
    // the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key);
}

// Looks at a dialog on which Prepare was not called: no items, an empty warning and -1 as the
// index for no selection.
TEST(RadioDialogTest, ComponentsAndDefaults) {
    TRadioDialog dialog;
    ASSERT_NE(dialog.findChild<QGroupBox*>(QStringLiteral("RadioGroup1")), nullptr);
    auto* warning = dialog.findChild<QLabel*>(QStringLiteral("warning"));
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->text().isEmpty());
    EXPECT_TRUE(warning->wordWrap());
    // Tests the one flag with a bit mask, so a vertical alignment set beside it does not matter.
    EXPECT_TRUE(warning->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(dialog.items().isEmpty());
    EXPECT_EQ(dialog.itemIndex(), -1);
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("OKBtn"));
    auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("CancelBtn"));
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
}

// Nothing is chosen by the user here, so the index 7 given to Prepare has to come back unchanged
// through Enter.
TEST(RadioDialogTest, EnterAnswersOkWithTheSelectedItem) {
    TRadioDialog dialog;
    dialog.Prepare(
        QStringLiteral("Choose New Maximum Output Frequency"),
        QStringLiteral("Warning:  Changing the output frequency while operating in closed loop control is "
                       "not recommended."),
        kZe70xFrequencies, 7);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Choose New Maximum Output Frequency"));
    EXPECT_EQ(dialog.items(), kZe70xFrequencies);
    QWidget* focusOnShow = nullptr;
    const int result = runModal(dialog, [&] {
        // Taken while the dialog is open and checked after it has closed, since what matters is
        // where the focus stands when the user starts.
        focusOnShow = dialog.focusWidget();
        ASSERT_NO_FATAL_FAILURE(pressInFocus(dialog, Qt::Key_Return));
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.itemIndex(), 7);
    // The cast gives null when the focus is on anything but a radio button, for example on OK.
    auto* selected = qobject_cast<QRadioButton*>(focusOnShow);
    ASSERT_NE(selected, nullptr) << "the focus is in the radio group";
    EXPECT_EQ(selected->text(), kZe70xFrequencies[7]);
}

// Starts from item 7 and clicks item 0, so the result can only come from the click. The button is
// found by its text, which also ties the text to its index.
TEST(RadioDialogTest, ChoosingAnotherItemThenOk) {
    TRadioDialog dialog;
    dialog.Prepare(QStringLiteral("c"), QString(), kZe70xFrequencies, 7);
    const int result = runModal(dialog, [&] {
        const auto radios = dialog.findChildren<QRadioButton*>();
        for (QRadioButton* radio : radios) {
            if (radio->text() == kZe70xFrequencies[0]) {
                QTest::mouseClick(radio, Qt::LeftButton);
            }
        }
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.itemIndex(), 0);
}

// Both ways of cancelling run on the same dialog, one after the other, so it also has to open
// again after a rejection without a new Prepare.
TEST(RadioDialogTest, EscapeAnswersCancel) {
    TRadioDialog dialog;
    dialog.Prepare(QStringLiteral("Engineering Display Settings"), QStringLiteral("w"),
                   {QStringLiteral("Enable Engineering Write Buttons"),
                    QStringLiteral("Disable Engineering Write Buttons")},
                   1);
    EXPECT_EQ(runModal(dialog, [&] { pressInFocus(dialog, Qt::Key_Escape); }), QDialog::Rejected);
    EXPECT_EQ(runModal(dialog,
                       [&] {
                           QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CancelBtn")),
                                             Qt::LeftButton);
                       }),
              QDialog::Rejected);
}

TEST(RadioDialogTest, NewItemsReplaceTheOldOnesAndTheDialogKeepsItsLastState) {
    TRadioDialog dialog;
    dialog.Prepare(QStringLiteral("first"), QStringLiteral("first warning"), kZe70xFrequencies, 3);
    dialog.Prepare(QStringLiteral("second"), QStringLiteral("second warning"),
                   {QStringLiteral("a"), QStringLiteral("b")}, 1);
    EXPECT_EQ(dialog.items(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // Buttons of the first Prepare that were merely hidden, or still waiting for deletion, would
    // be counted here, so the old ones must really be gone by the time the second call returns.
    EXPECT_EQ(dialog.findChildren<QRadioButton*>().size(), 2);
    EXPECT_EQ(dialog.itemIndex(), 1);
    EXPECT_EQ(dialog.warning(), QStringLiteral("second warning"));
    dialog.setItemIndex(-1);
    EXPECT_EQ(dialog.itemIndex(), -1);
    // With two items only 0 and 1 are valid. An index beyond them is answered with -1 rather than
    // being cut to the last item, and a valid index is accepted again afterwards.
    dialog.setItemIndex(5);
    EXPECT_EQ(dialog.itemIndex(), -1) << "an index outside the items selects none";
    dialog.setItemIndex(0);
    EXPECT_EQ(dialog.itemIndex(), 0);
}

// The three texts exist from the start but are hidden until Prepare fills them.
TEST(EditDialogTest, ComponentsHiddenUntilPrepared) {
    TEditDialogForm dialog;
    ASSERT_NE(dialog.findChild<QLineEdit*>(QStringLiteral("EditBox")), nullptr);
    EXPECT_TRUE(dialog.EditBox()->text().isEmpty());
    for (QLabel* text : {dialog.Information(), dialog.StaticText1(), dialog.StaticText2()}) {
        // isHidden tells whether the label itself was hidden. isVisible would be false for each
        // child of a dialog not yet shown and would prove nothing.
        EXPECT_TRUE(text->isHidden()) << text->objectName().toStdString();
        EXPECT_TRUE(text->alignment() & Qt::AlignHCenter);
    }
    EXPECT_EQ(dialog.Information()->objectName(), QStringLiteral("Information"));
    EXPECT_EQ(dialog.StaticText1()->objectName(), QStringLiteral("StaticText1"));
    EXPECT_EQ(dialog.StaticText2()->objectName(), QStringLiteral("StaticText2"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("OKBtn"));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    ASSERT_NE(dialog.findChild<QPushButton*>(QStringLiteral("CancelBtn")), nullptr);
}

// Gives each test its own dialog, prepared with a level of 4096, so text typed in one test cannot
// reach the next.
class PreparedEditDialog : public ::testing::Test {
protected:
    PreparedEditDialog() {
        dialog.Prepare(QStringLiteral("Input New Interpolation Level"), QStringLiteral("4096"),
                       QStringLiteral("Enter an integer between 4 and 4096"),
                       QStringLiteral("Warning:  Changing the interpolation level while operating"),
                       QStringLiteral("in closed loop control is not recommended."));
    }
    TEditDialogForm dialog;
};

TEST_F(PreparedEditDialog, PreparedTextsAreVisible) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Input New Interpolation Level"));
    EXPECT_EQ(dialog.Information()->text(), QStringLiteral("Enter an integer between 4 and 4096"));
    EXPECT_EQ(dialog.StaticText1()->text(),
              QStringLiteral("Warning:  Changing the interpolation level while operating"));
    EXPECT_EQ(dialog.StaticText2()->text(), QStringLiteral("in closed loop control is not recommended."));
    for (QLabel* text : {dialog.Information(), dialog.StaticText1(), dialog.StaticText2()}) {
        // The dialog is not shown in this test, so this checks that Prepare lifted the labels' own
        // hidden state, not that they are on the screen.
        EXPECT_FALSE(text->isHidden());
    }
}

// The box starts with 4096. Typing 1024 must leave just 1024, not 40961024 or 10244096, so the
// first key has to replace the old text as a whole.
TEST_F(PreparedEditDialog, TypingReplacesTheTextAndEnterAnswersOk) {
    QWidget* focusOnShow = nullptr;
    const int result = runModal(dialog, [&] {
        // Read before any key is sent, to show that the user can type at once without clicking
        // into the box.
        focusOnShow = dialog.focusWidget();
        QTest::keyClicks(dialog.EditBox(), QStringLiteral("1024"));
        QTest::keyClick(dialog.EditBox(), Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(focusOnShow, dialog.EditBox());
    EXPECT_EQ(dialog.text(), QStringLiteral("1024"));
}

// Escape must cancel even from the edit box and after the text was changed.
TEST_F(PreparedEditDialog, EscapeAnswersCancel) {
    const int result = runModal(dialog, [&] {
        QTest::keyClicks(dialog.EditBox(), QStringLiteral("12"));
        QTest::keyClick(dialog.EditBox(), Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
}

// OK is the default button, yet Enter pressed while Cancel has the focus must act on Cancel. The
// focus is moved first because Enter would otherwise be pressed from the edit box, where it means
// OK.
TEST_F(PreparedEditDialog, EnterOnCancelAnswersCancel) {
    const int result = runModal(dialog, [&] {
        auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("CancelBtn"));
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Rejected);
}

} // namespace
} // namespace orvex
