#include "dialogs/setup_radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvex {

SetupRadioGroup::SetupRadioGroup(const QString& name, const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)), column_(new QVBoxLayout(this)) {
    setObjectName(name);
    buttons_->setExclusive(true);
    column_->addStretch(1);
    connect(buttons_, &QButtonGroup::idClicked, this, &SetupRadioGroup::itemClicked);
}

void SetupRadioGroup::setItems(const QStringList& items) {
    const QList<QAbstractButton*> old = buttons_->buttons();
    for (QAbstractButton* button : old) {
        buttons_->removeButton(button);
        delete button;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        buttons_->addButton(button, i);
        column_->insertWidget(i, button);
    }
}

QStringList SetupRadioGroup::items() const {
    QStringList texts;
    for (int i = 0; i < count(); ++i) {
        texts.append(button(i)->text());
    }
    return texts;
}

int SetupRadioGroup::count() const {
    return static_cast<int>(buttons_->buttons().size());
}

void SetupRadioGroup::setItemIndex(int index) {
    if (QAbstractButton* chosen = buttons_->button(index)) {
        chosen->setChecked(true);
        return;
    }
    // An exclusive group keeps one item checked; lift that for a moment to clear it.
    buttons_->setExclusive(false);
    for (QAbstractButton* item : buttons_->buttons()) {
        item->setChecked(false);
    }
    buttons_->setExclusive(true);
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
