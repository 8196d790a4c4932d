#include "main/radio_group.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvex {

RadioGroup::RadioGroup(const QString& name, QWidget* parent)
    : QGroupBox(parent), buttons_(new QButtonGroup(this)), column_(new QVBoxLayout(this)) {
    setObjectName(name);
    column_->setSpacing(2);
    // Light circles on the black window: the indicators take the base colour.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, QColor(52, 52, 52));
    colours.setColor(QPalette::Text, QColor(0, 255, 0));
    colours.setColor(QPalette::Disabled, QPalette::Base, QColor(24, 24, 24));
    setPalette(colours);
    connect(buttons_, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
}

void RadioGroup::setItems(const QStringList& items) {
    for (QAbstractButton* button : buttons_->buttons()) {
        buttons_->removeButton(button);
        delete button;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setFocusPolicy(Qt::NoFocus);
        buttons_->addButton(button, i);
        column_->addWidget(button);
    }
}

QStringList RadioGroup::items() const {
    QStringList texts;
    for (QAbstractButton* button : buttons_->buttons()) {
        texts << button->text();
    }
    return texts;
}

void RadioGroup::setItemIndex(int index) {
    if (QAbstractButton* button = buttons_->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group will not let the last checked button go; lift exclusivity for a moment.
    buttons_->setExclusive(false);
    for (QAbstractButton* button : buttons_->buttons()) {
        button->setChecked(false);
    }
    buttons_->setExclusive(true);
}

int RadioGroup::itemIndex() const {
    return buttons_->checkedId();
}

} // namespace orvex
