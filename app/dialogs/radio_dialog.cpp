/*
 * Puts up a choice from a radio group, a centred warning and a note that follows the selection.
 * The caller fills the dialog before showing it. A click on an item and a selection set in code
 * both end in showNote, which looks the note up by the selected index. A showing by the program
 * refits and recentres the window, then gives the keyboard focus to the selected item.
 */
#include "dialogs/radio_dialog.h"

#include "dialogs/dialog_placement.h"
#include "dialogs/ok_cancel_row.h"
#include "dialogs/radio_group.h"

#include <QLabel>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace orvex::dialogs {

TRadioDialog::TRadioDialog(QWidget* parent) : QDialog(parent, dialogFrameFlags(true)) {
    setObjectName(QStringLiteral("RadioDialog"));
    setModal(true);

    radioGroup_ = new RadioGroup(QStringLiteral("RadioGroup1"), QString(), RadioGroup::Look::Dialog, this);

    warning_ = new QLabel(this);
    warning_->setObjectName(QStringLiteral("warning"));
    warning_->setTextFormat(Qt::PlainText);
    warning_->setAlignment(Qt::AlignCenter);
    warning_->setWordWrap(true);

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("ItemNote"));
    note_->setTextFormat(Qt::PlainText);
    note_->setAlignment(Qt::AlignCenter);
    note_->setWordWrap(true);
    note_->hide();
    // The group reports clicks but not a selection set in code, which is why setItemIndex calls
    // showNote itself.
    connect(radioGroup_, &RadioGroup::itemClicked, this, &TRadioDialog::showNote);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(radioGroup_);
    layout->addWidget(warning_);
    layout->addWidget(note_);
    layout->addLayout(makeOkCancelRow(*this));
    setMinimumWidth(460);
}

void TRadioDialog::Prepare(const QString& caption, const QString& warning, const QStringList& items,
                           int itemIndex) {
    setWindowTitle(caption);
    setWarning(warning);
    // Items go in before the index, since replacing them leaves none selected. The notes of the
    // previous use are dropped in between, so a caller that wants notes sets them after Prepare.
    setItems(items);
    setItemNotes({});
    setItemIndex(itemIndex);
}

void TRadioDialog::setWarning(const QString& text) {
    warning_->setText(text);
}

QString TRadioDialog::warning() const {
    return warning_->text();
}

void TRadioDialog::setItems(const QStringList& items) {
    radioGroup_->setItems(items);
    for (int i = 0; i < radioGroup_->count(); ++i) {
        radioGroup_->button(i)->setObjectName(QStringLiteral("RadioItem%1").arg(i));
    }
}

QStringList TRadioDialog::items() const {
    return radioGroup_->items();
}

void TRadioDialog::setItemIndex(int index) {
    radioGroup_->setItemIndex(index);
    showNote();
}

void TRadioDialog::setItemNotes(const QStringList& notes) {
    notes_ = notes;
    showNote();
}

QString TRadioDialog::shownNote() const {
    // isHidden tells whether the label itself was hidden, so the answer also holds while the
    // dialog is not on screen.
    return note_->isHidden() ? QString() : note_->text();
}

void TRadioDialog::showNote() {
    const int index = radioGroup_->itemIndex();
    // The note list may be shorter than the items: with two notes and item 2 selected, the index
    // is out of range, the text is empty and the label gives up its space.
    const QString note = index >= 0 && index < notes_.size() ? notes_[index] : QString();
    note_->setText(note);
    note_->setVisible(!note.isEmpty());
}

int TRadioDialog::itemIndex() const {
    return radioGroup_->itemIndex();
}

void TRadioDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example on restoring a minimised
    // window; the position and focus the user left are then kept.
    if (event->spontaneous()) {
        return;
    }
    adjustSize();
    centreOnScreen(*this);
    // With nothing selected the index is -1 and there is no such button, so the first item is
    // tried, and the group itself when there are no items.
    QRadioButton* focus = radioGroup_->button(radioGroup_->itemIndex());
    if (focus == nullptr) {
        focus = radioGroup_->button(0);
    }
    if (focus != nullptr) {
        focus->setFocus(Qt::OtherFocusReason);
    } else {
        radioGroup_->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace orvex::dialogs
