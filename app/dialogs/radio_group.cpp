/*
 * Keeps a column of radio buttons whose ids in an exclusive button group equal their places in the
 * layout, so one index serves for both. Replacing the items deletes the old buttons and numbers
 * the new ones from 0. User clicks are passed on from the button group's idClicked, which checking
 * a button in code does not raise.
 */
#include "dialogs/radio_group.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPalette>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvex::dialogs {

RadioGroup::RadioGroup(const QString& name, const QString& caption, Look look, QWidget* parent)
    : QGroupBox(caption, parent), look_(look), buttons_(new QButtonGroup(this)),
      column_(new QVBoxLayout(this)) {
    setObjectName(name);
    buttons_->setExclusive(true);
    if (look_ == Look::Dialog) {
        column_->addStretch(1); // the items are inserted above it
    } else {
        column_->setSpacing(2);
        // Light circles on the black window: the indicators take the base colour.
        QPalette colours = palette();
        colours.setColor(QPalette::Base, QColor(52, 52, 52));
        colours.setColor(QPalette::Text, QColor(0, 255, 0));
        colours.setColor(QPalette::Disabled, QPalette::Base, QColor(24, 24, 24));
        setPalette(colours);
    }
    connect(buttons_, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
}

void RadioGroup::setItems(const QStringList& items) {
    // buttons() returns a list of its own, so removing from the group inside the loop is allowed.
    // The buttons are deleted at once; pointers obtained earlier from button() are invalid
    // afterwards.
    for (QAbstractButton* button : buttons_->buttons()) {
        buttons_->removeButton(button);
        delete button;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        if (look_ == Look::Panel) {
            button->setFocusPolicy(Qt::NoFocus);
        }
        buttons_->addButton(button, i);
        // Inserting at i rather than appending keeps the stretch of the Dialog look below the last
        // item.
        column_->insertWidget(i, button);
    }
}

QStringList RadioGroup::items() const {
    QStringList texts;
    for (const QAbstractButton* button : buttons_->buttons()) {
        texts << button->text();
    }
    return texts;
}

int RadioGroup::count() const {
    return static_cast<int>(buttons_->buttons().size());
}

void RadioGroup::setItemIndex(int index) {
    if (QAbstractButton* button = buttons_->button(index)) {
        // The exclusive group unchecks the previous button by itself.
        button->setChecked(true);
        return;
    }
    // An exclusive group never lets its last checked button go by itself; lift that for a moment.
    buttons_->setExclusive(false);
    for (QAbstractButton* button : buttons_->buttons()) {
        button->setChecked(false);
    }
    buttons_->setExclusive(true);
}

int RadioGroup::itemIndex() const {
    return buttons_->checkedId();
}

QString RadioGroup::selectedText() const {
    const QAbstractButton* chosen = buttons_->checkedButton();
    return chosen != nullptr ? chosen->text() : QString();
}

QRadioButton* RadioGroup::button(int index) const {
    return qobject_cast<QRadioButton*>(buttons_->button(index));
}

} // namespace orvex::dialogs
