// The alarm history window: captions, the memo as a copy of the list taken on show and refresh,
// Clear History through the keeper, Save to File (exact bytes, replace, cancel, failure) and Escape.
#include "dialogs/alarm_history_file.h"
#include "dialogs/alarm_history_form.h"
#include "message_catcher.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

using namespace orvex::dialogs;

namespace orvex {
namespace {

// The main window's side: the history list, newest first, and what Clear History resets.
class HistoryKeeper final : public AlarmHistoryKeeper {
public:
    // Returned by value, so what the form has taken stays as it was when a test later prepends to
    // `lines`; the form sees the change only by asking again.
    QStringList AlarmHistoryLines() const override { return lines; }
    qint64 DroppedAlarmHistoryLines() const override { return dropped; }
    // Resets the lines and the dropped count together and counts the call, so a test can tell a
    // real clear from a memo that was merely emptied.
    void ClearAlarmHistory() override {
        lines.clear();
        dropped = 0;
        ++clearCount;
    }

    QStringList lines;
    qint64 dropped = 0;
    int clearCount = 0;
};

// Fields are set apart by tabs, with the name padded to 12 characters and the value to 18. This
// line is the later of the two by its time, so it stands first in the list.
const QString kRedLine =
    QStringLiteral("\tRed Alarm   \t1234.5670         \tmm\tMarch 5, 2004  at  14:02:33");
const QString kGreenLine =
    QStringLiteral("\tGreen Level \t-12.0000          \tmm\tMarch 5, 2004  at  14:01:10");

// Opened without the Text flag, so CR LF reaches the comparison unchanged. The marker keeps a file
// that cannot be opened distinct from one that is empty.
QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return "<unreadable>";
    }
    return file.readAll();
}

class AlarmHistoryFormTest : public ::testing::Test {
protected:
    AlarmHistoryFormTest() : form(keeper) {
        keeper.lines = {kRedLine, kGreenLine};
        // Stands in for the file dialog: it keeps the request for later checks and answers with
        // `chosenPath` as it is at the moment of the call, so a test sets the path before saving.
        // An empty path means the user cancelled.
        form.setSaveFileChooser([this](QWidget*, const SaveFileRequest& request) {
            requests.push_back(request);
            return chosenPath;
        });
    }

    // Looks the button up by object name and gives null when there is none, so renaming a control
    // in the form breaks the tests that click it.
    QPushButton* button(const char* name) { return form.findChild<QPushButton*>(QString::fromLatin1(name)); }
    QPlainTextEdit* memo() { return form.findChild<QPlainTextEdit*>(QStringLiteral("AlarmHistoryMemo")); }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Must be declared before `form`, whose constructor takes it: members are built in this order
    // and destroyed in reverse.
    HistoryKeeper keeper;
    TAlarmHistoryForm form;
    QTemporaryDir dir;
    QString chosenPath;
    std::vector<SaveFileRequest> requests;
    test::MessageCatcher messages;
};

TEST_F(AlarmHistoryFormTest, CaptionsAndComponentNames) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Alarm History Log"));
    auto* heading = form.findChild<QLabel*>(QStringLiteral("HeadingLabel"));
    ASSERT_NE(heading, nullptr);
    // The spacing is part of the caption: 12 + 10 + 37 + 8 + 56 + 4 + 4 = 131 characters in all.
    EXPECT_EQ(heading->text(), QString(12, u' ') + "Alarm Type" + QString(37, u' ') + "Location" +
                                   QString(56, u' ') + "Time" + QString(4, u' '));
    const std::vector<std::pair<const char*, QString>> buttons = {
        {"RefreshButton", QStringLiteral("Refresh")},
        {"ClearHistoryButton", QStringLiteral("Clear History ")},
        {"SaveButton", QStringLiteral("Save to File")},
        {"Close", QStringLiteral("Close")},
    };
    for (const auto& [name, caption] : buttons) {
        QPushButton* found = button(name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->text(), caption) << name;
        EXPECT_FALSE(found->isDefault()) << name;
    }
    ASSERT_NE(memo(), nullptr);
    EXPECT_TRUE(memo()->isReadOnly());
    EXPECT_EQ(memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Tests the Tab bit alone: the memo is skipped when tabbing but can still be given focus by
    // code, as showing the window does.
    EXPECT_FALSE(memo()->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(AlarmHistoryFormTest, ShowingCopiesTheListNewestFirstAndFocusesTheMemo) {
    form.show();
    EXPECT_EQ(form.memoLines(), (QStringList{kRedLine, kGreenLine}));
    // The memo joins lines with a single LF and has none after the last, unlike the saved file,
    // where every line ends with CR LF.
    EXPECT_EQ(memo()->toPlainText(), kRedLine + "\n" + kGreenLine);
    // `focusWidget` gives the child last asked to take focus, so this holds even if the window is
    // not the active one.
    EXPECT_EQ(form.focusWidget(), memo());
}

TEST_F(AlarmHistoryFormTest, NewAlarmsAppearOnlyAfterRefreshOrTheNextShowing) {
    form.show();
    const QString yellow =
        QStringLiteral("\tYellow Alarm\t3.0000            \tmm\tMarch 5, 2004  at  14:03:00");
    keeper.lines.prepend(yellow);
    EXPECT_EQ(form.memoLines(), (QStringList{kRedLine, kGreenLine}));

    QTest::mouseClick(button("RefreshButton"), Qt::LeftButton);
    EXPECT_EQ(form.memoLines(), (QStringList{yellow, kRedLine, kGreenLine}));

    const QString overSignal =
        QStringLiteral("\tOver Signal \t4.0000            \tmm\tMarch 5, 2004  at  14:04:00");
    // Added before closing, so the count of 3 below shows that hiding neither refreshes nor clears
    // the memo; the next showing brings the fourth line.
    keeper.lines.prepend(overSignal);
    QTest::mouseClick(button("Close"), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.memoLines().size(), 3) << "hiding keeps the memo";
    form.show();
    EXPECT_EQ(form.memoLines(), keeper.lines);
}

TEST_F(AlarmHistoryFormTest, SaysSoWhenOlderLinesWereDroppedAndSavesOnlyTheLines) {
    auto* label = form.findChild<QLabel*>(QStringLiteral("DroppedLinesLabel"));
    ASSERT_NE(label, nullptr);
    form.show();
    // `isHidden` reports the label's own state, whereas `isVisible` would also depend on the
    // window being shown.
    EXPECT_TRUE(label->isHidden()) << "nothing dropped, nothing said";

    // The notice combines two numbers: the 2 lines the keeper still returns and the 1900 it
    // reports as dropped.
    keeper.dropped = 1900;
    form.RefreshButtonClick();
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(form.droppedLinesText(),
              QStringLiteral("Only the newest 2 lines are kept: 1900 older lines were dropped."));
    chosenPath = path(QStringLiteral("kept.alm"));
    form.SaveButtonClick();
    EXPECT_EQ(readAll(chosenPath), (kRedLine + "\r\n" + kGreenLine + "\r\n").toUtf8())
        << "the file holds the lines alone";

    // Clearing sets the keeper's dropped count to 0, and the notice must go at once, without a
    // separate refresh.
    form.ClearHistoryButtonClick();
    EXPECT_TRUE(label->isHidden());
    EXPECT_TRUE(form.droppedLinesText().isEmpty());
}

TEST_F(AlarmHistoryFormTest, ClearHistoryEmptiesMemoAndListThroughTheKeeper) {
    form.show();
    QTest::mouseClick(button("ClearHistoryButton"), Qt::LeftButton);
    EXPECT_TRUE(form.memoLines().isEmpty());
    EXPECT_TRUE(memo()->toPlainText().isEmpty());
    EXPECT_TRUE(keeper.lines.isEmpty());
    EXPECT_EQ(keeper.clearCount, 1);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(AlarmHistoryFormTest, SaveWritesTheShownLinesWithCrLfAndAsksWithTheAlarmFilter) {
    form.show();
    // Prepended after the showing, so the memo holds two lines and the keeper three. The two lines
    // expected in the file prove that saving takes the memo's copy, not the keeper's current list.
    keeper.lines.prepend(QStringLiteral("not yet shown"));
    chosenPath = path(QStringLiteral("history.alm"));
    QTest::mouseClick(button("SaveButton"), Qt::LeftButton);

    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].nameFilters, QStringLiteral("Orvex Alarm History (*.alm);;All Files (*)"));
    EXPECT_EQ(requests[0].defaultSuffix, QStringLiteral("alm"));
    EXPECT_TRUE(requests[0].title.isEmpty());
    // The name contains digits that vary from run to run, so only its shape is checked: eight
    // digits, a hyphen, four digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^AlarmHistory-\d{8}-\d{4}\.alm$)"))
                    .match(requests[0].defaultName)
                    .hasMatch())
        << requests[0].defaultName.toStdString();
    EXPECT_EQ(readAll(chosenPath), (kRedLine + "\r\n" + kGreenLine + "\r\n").toUtf8());
    EXPECT_TRUE(messages.messages().empty()) << "no message after a successful save";
}

TEST_F(AlarmHistoryFormTest, SaveReplacesAnExistingFile) {
    chosenPath = path(QStringLiteral("old.alm"));
    {
        // The inner scope closes the file before the save, so the old bytes are on disk. At 4096
        // bytes it is far longer than the two lines, and a save that did not truncate would leave
        // a tail of x.
        QFile old(chosenPath);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4096, 'x'));
    }
    form.show();
    QTest::mouseClick(button("SaveButton"), Qt::LeftButton);
    EXPECT_EQ(readAll(chosenPath), (kRedLine + "\r\n" + kGreenLine + "\r\n").toUtf8());
}

TEST_F(AlarmHistoryFormTest, SaveAfterClearHistoryWritesAnEmptyFile) {
    form.show();
    QTest::mouseClick(button("ClearHistoryButton"), Qt::LeftButton);
    chosenPath = path(QStringLiteral("empty.alm"));
    QTest::mouseClick(button("SaveButton"), Qt::LeftButton);
    // No lines still means a file is created, which sets this case apart from a cancelled save.
    ASSERT_TRUE(QFile::exists(chosenPath));
    EXPECT_EQ(readAll(chosenPath), QByteArray());
}

TEST_F(AlarmHistoryFormTest, CancelledSaveWritesNothing) {
    form.show();
    chosenPath.clear();
    QTest::mouseClick(button("SaveButton"), Qt::LeftButton);
    // One request shows that the chooser was really asked, so the empty folder is the result of
    // cancelling and not of a click that did nothing.
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(AlarmHistoryFormTest, FailedSaveShowsAnErrorAndChangesNothing) {
    const QStringList targets = {
        dir.path(),                                        // a folder, not a file
        path(QStringLiteral("missing/folder/history.alm")) // a folder that does not exist
    };
    form.show();
    for (const QString& target : targets) {
        // Emptied on each pass so that the count of 1 belongs to this target alone; the assertion
        // on it also guards the `[0]` accesses below.
        messages.clear();
        chosenPath = target;
        QTest::mouseClick(button("SaveButton"), Qt::LeftButton);
        ASSERT_EQ(messages.messages().size(), 1u) << target.toStdString();
        EXPECT_EQ(messages.messages()[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(messages.messages()[0].text.contains(QDir::toNativeSeparators(target)));
        EXPECT_EQ(form.memoLines(), (QStringList{kRedLine, kGreenLine}));
        EXPECT_EQ(keeper.lines, (QStringList{kRedLine, kGreenLine}));
        EXPECT_EQ(keeper.clearCount, 0);
    }
    // A failed save must neither replace the folder with a file nor create the missing parent
    // folders on its way.
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("missing"))));
}

TEST_F(AlarmHistoryFormTest, EscapeHidesTheWindowFromEveryControl) {
    // The empty name at the end stands for the form itself, covering Escape when no child control
    // receives the key.
    const std::vector<QString> controls = {QStringLiteral("AlarmHistoryMemo"),
                                           QStringLiteral("RefreshButton"),
                                           QStringLiteral("ClearHistoryButton"),
                                           QStringLiteral("SaveButton"),
                                           QStringLiteral("Close"),
                                           QString()};
    for (const QString& name : controls) {
        // Needed on each pass because the Escape of the pass before hid the window.
        form.show();
        ASSERT_TRUE(form.isVisible());
        QWidget* target = name.isEmpty() ? static_cast<QWidget*>(&form) : form.findChild<QWidget*>(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible()) << name.toStdString();
    }
    EXPECT_EQ(keeper.clearCount, 0) << "Escape clears nothing";
    EXPECT_EQ(form.memoLines().size(), 2);
}

TEST_F(AlarmHistoryFormTest, OtherKeysInTheMemoDoNothing) {
    form.show();
    // Return would press a default button if the form had one, while Delete and A would alter the
    // memo if it were not read-only.
    for (const auto key : {Qt::Key_Return, Qt::Key_Delete, Qt::Key_A}) {
        QTest::keyClick(memo(), key);
    }
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.memoLines(), (QStringList{kRedLine, kGreenLine}));
    EXPECT_EQ(keeper.clearCount, 0);
}

TEST(SaveFileChooserTest, ProgramDialogAsksBeforeReplacingAndAddsTheSuffix) {
    QFileDialog dialog;
    // The dialog is only configured and inspected, never run, so the test needs no user. The
    // single filter string is split at `;;` into the two filters expected below.
    configureSaveDialog(dialog, {QStringLiteral("Save as"),
                                 QStringLiteral("Orvex Alarm History (*.alm);;All Files (*)"),
                                 QStringLiteral("alm"), QStringLiteral("AlarmHistory-20260305-1402.alm")});
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    // The option is a negative one: leaving it off is what makes the dialog ask before replacing a
    // file.
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("alm"));
    EXPECT_EQ(dialog.nameFilters(),
              (QStringList{QStringLiteral("Orvex Alarm History (*.alm)"), QStringLiteral("All Files (*)")}));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save as"));
    // This is the object name Qt gives the name field inside its own widget dialog, so the check
    // relies on Qt's internals and on no native dialog being used.
    auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(fileName, nullptr);
    EXPECT_EQ(fileName->text(), QStringLiteral("AlarmHistory-20260305-1402.alm"))
        << "the default name is offered";
}

TEST(AlarmHistoryFileTest, EachLineEndsWithCrLfAndKeepsItsTabs) {
    // The line end follows each line instead of separating them, so an empty list gives no bytes
    // at all, not a lone CR LF.
    EXPECT_EQ(alarmHistoryFileBytes({}), QByteArray());
    EXPECT_EQ(alarmHistoryFileBytes({QStringLiteral("\ta\tb")}), QByteArray("\ta\tb\r\n"));
    EXPECT_EQ(alarmHistoryFileBytes({QStringLiteral("x"), QStringLiteral("y")}), QByteArray("x\r\ny\r\n"));
    // Text is written as UTF-8: U+00E4 becomes the two bytes C3 A4. The escape `\xa4` ends before
    // the r because r is not a hex digit.
    EXPECT_EQ(alarmHistoryFileBytes({QStringLiteral("M\u00e4rz 5")}), QByteArray("M\xc3\xa4rz 5\r\n"));
}

} // namespace
} // namespace orvex
