/*
 * Keeps a column of radio buttons whose group id equals their row, so that an index passed in or
 * out, a checked id and a layout position are all the same number.
 */
#include "dialogs/setup_radio_group.h"

#include "dialogs/button_group_items.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvex {

SetupRadioGroup::SetupRadioGroup(const QString& name, const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)), column_(new QVBoxLayout(this)) {
    setObjectName(name);
    buttons_->setExclusive(true);
    // The stretch stays last, because setItems inserts each button at row i ahead of it; this
    // holds the items at the top.
    column_->addStretch(1);
    // idClicked follows clicks and not changes of the checked state, so setItemIndex does not come
    // back as a signal.
    connect(buttons_, &QButtonGroup::idClicked, this, &SetupRadioGroup::itemClicked);
}

void SetupRadioGroup::setItems(const QStringList& items) {
    buttongroup::clearItems(*buttons_);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        buttons_->addButton(button, i);
        column_->insertWidget(i, button);
    }
}

QStringList SetupRadioGroup::items() const {
    return buttongroup::itemTexts(*buttons_);
}

int SetupRadioGroup::count() const {
    return static_cast<int>(buttons_->buttons().size());
}

void SetupRadioGroup::setItemIndex(int index) {
    buttongroup::selectItem(*buttons_, index);
}

int SetupRadioGroup::itemIndex() const {
    return buttons_->checkedId();
}

QString SetupRadioGroup::selectedText() const {
    const QAbstractButton* chosen = buttons_->checkedButton();
    return chosen != nullptr ? chosen->text() : QString();
}

QRadioButton* SetupRadioGroup::button(int index) const {
    return qobject_cast<QRadioButton*>(buttons_->button(index));
}

} // namespace orvex
