/*
 * Shows a copy of the keeper's history and saves that copy. FillMemo fetches the lines and the
 * dropped count, and setMemoLines puts them in memoLines_, the memo and the notice together, so
 * the three agree. Lines logged later appear once FillMemo runs again, on show or by Refresh. Save
 * to File writes memoLines_ and does not ask the keeper.
 */
#include "dialogs/alarm_history_form.h"

#include "core/dated_file_name.h"
#include "dialogs/alarm_history_file.h"
#include "dialogs/dialog_placement.h"
#include "dialogs/escape_key_hider.h"

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>

namespace orvex::dialogs {

namespace {

// The column titles above the memo, spaced to stand over the columns of the history lines.
QString headingText() {
    return QString(12, u' ') + QStringLiteral("Alarm Type") + QString(37, u' ') + QStringLiteral("Location") +
           QString(56, u' ') + QStringLiteral("Time") + QString(4, u' ');
}

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // No button answers Enter on its own: Clear History must never be the window's default.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The memo stays empty here: the keeper is first asked when the window is shown.
TAlarmHistoryForm::TAlarmHistoryForm(AlarmHistoryKeeper& keeper, QWidget* parent)
    : QDialog(parent, dialogFrameFlags(false)), keeper_(keeper), chooseSaveFile_(runSaveDialog) {
    setObjectName(QStringLiteral("AlarmHistoryForm"));
    setWindowTitle(QStringLiteral("Alarm History Log"));
    setModal(false);

    heading_ = new QLabel(headingText(), this);
    heading_->setObjectName(QStringLiteral("HeadingLabel"));
    heading_->setTextFormat(Qt::PlainText);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("AlarmHistoryMemo"));
    memo_->setReadOnly(true);
    // One history line stays one row, which keeps its columns under the heading.
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setFocusPolicy(Qt::ClickFocus); // skipped by Tab; focused when the window is shown
    memo_->setTabChangesFocus(true);
    memo_->setMinimumSize(720, 260);

    // Beside the specified window: the history in memory is bounded, and says so when it dropped lines.
    droppedLines_ = new QLabel(this);
    droppedLines_->setObjectName(QStringLiteral("DroppedLinesLabel"));
    droppedLines_->setTextFormat(Qt::PlainText);
    droppedLines_->hide();

    refreshButton_ = makeButton(QStringLiteral("RefreshButton"), QStringLiteral("Refresh"), this);
    clearHistoryButton_ =
        makeButton(QStringLiteral("ClearHistoryButton"), QStringLiteral("Clear History "), this);
    saveButton_ = makeButton(QStringLiteral("SaveButton"), QStringLiteral("Save to File"), this);
    closeButton_ = makeButton(QStringLiteral("Close"), QStringLiteral("Close"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {refreshButton_, clearHistoryButton_, saveButton_, closeButton_}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(memo_);
    layout->addWidget(droppedLines_);
    layout->addLayout(buttons);

    auto* escape = new EscapeKeyHider(*this);
    // The viewport is a widget of its own inside the memo, so it is watched too. The list type is
    // spelled out because the pointers differ in type and no common one would be deduced.
    for (QWidget* control : std::initializer_list<QWidget*>{memo_, memo_->viewport(), refreshButton_,
                                                            clearHistoryButton_, saveButton_, closeButton_}) {
        escape->watch(*control);
    }

    connect(refreshButton_, &QPushButton::clicked, this, &TAlarmHistoryForm::RefreshButtonClick);
    connect(clearHistoryButton_, &QPushButton::clicked, this, &TAlarmHistoryForm::ClearHistoryButtonClick);
    connect(saveButton_, &QPushButton::clicked, this, &TAlarmHistoryForm::SaveButtonClick);
    connect(closeButton_, &QPushButton::clicked, this, &TAlarmHistoryForm::CloseClick);
}

// An empty chooser turns Save to File into a click that does nothing.
void TAlarmHistoryForm::setSaveFileChooser(SaveFileChooser chooser) {
    chooseSaveFile_ = std::move(chooser);
}

// With 1000 lines and a count of 25 the notice reads "Only the newest 1000 lines are kept: 25
// older lines were dropped."; a count of 0 hides it.
void TAlarmHistoryForm::setMemoLines(const QStringList& lines, qint64 droppedLines) {
    memoLines_ = lines;
    memo_->setPlainText(lines.join(u'\n'));
    if (droppedLines > 0) {
        droppedLines_->setText(
            QStringLiteral("Only the newest %1 lines are kept: %2 older lines were dropped.")
                .arg(lines.size())
                .arg(droppedLines));
    } else {
        // droppedLinesText reads the label even while it is hidden, so the old text must go as
        // well.
        droppedLines_->clear();
    }
    droppedLines_->setVisible(droppedLines > 0);
}

QString TAlarmHistoryForm::droppedLinesText() const {
    return droppedLines_->text();
}

void TAlarmHistoryForm::FillMemo() {
    setMemoLines(keeper_.AlarmHistoryLines(), keeper_.DroppedAlarmHistoryLines());
}

void TAlarmHistoryForm::RefreshButtonClick() {
    FillMemo();
}

// Empties the copy without asking the keeper again, so a condition logged after the clearing shows
// only after a Refresh or a new show.
void TAlarmHistoryForm::ClearHistoryButtonClick() {
    setMemoLines({}, 0);
    keeper_.ClearAlarmHistory();
}

void TAlarmHistoryForm::SaveButtonClick() {
    if (!chooseSaveFile_) {
        return;
    }
    // The suggested name is built from the time of the click, not that of the last refresh.
    const SaveFileRequest request{{},
                                  QStringLiteral("Orvex Alarm History (*.alm);;All Files (*)"),
                                  QStringLiteral("alm"),
                                  core::datedFileName(QStringLiteral("AlarmHistory"), QStringLiteral("alm"),
                                                      QDateTime::currentDateTime())};
    const QString path = chooseSaveFile_(this, request);
    // An empty path means no file was chosen; nothing is written and no message appears.
    if (path.isEmpty()) {
        return;
    }
    QString error;
    if (!writeAlarmHistoryFile(path, memoLines_, error)) {
        // Both texts go in with one arg call, so a "%2" inside the path is not taken for the place
        // of the error.
        QMessageBox::critical(this, QGuiApplication::applicationDisplayName(),
                              QStringLiteral("Cannot save the alarm history to %1.\n%2")
                                  .arg(QDir::toNativeSeparators(path), error));
    }
}

void TAlarmHistoryForm::CloseClick() {
    hide();
}

void TAlarmHistoryForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) {
        return; // the window system showed it again; the form itself was not shown
    }
    centreOnScreen(*this);
    FillMemo();
    // With the focus on the memo the keyboard can scroll it at once, and Space does not press a
    // button.
    memo_->setFocus(Qt::OtherFocusReason);
}

} // namespace orvex::dialogs
