/*
 * Keeps a column of radio buttons whose ids in the button group equal their positions in the item
 * list, so a click, a selection and a query all speak of the same index.
 */
#include "main/radio_group.h"

#include "dialogs/button_group_items.h"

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
    // Must follow the calls without a colour group, because those set the colour for the disabled
    // state too and would overwrite this one.
    colours.setColor(QPalette::Disabled, QPalette::Base, QColor(24, 24, 24));
    setPalette(colours);
    // idClicked follows clicks and not changes of the checked state, so choosing the current item
    // again still gets through.
    connect(buttons_, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
}

void RadioGroup::setItems(const QStringList& items) {
    buttongroup::clearItems(*buttons_);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setFocusPolicy(Qt::NoFocus);
        // Without an explicit id the group would hand out negative ids, and itemClicked and
        // itemIndex would no longer give list positions.
        buttons_->addButton(button, i);
        column_->addWidget(button);
    }
}

QStringList RadioGroup::items() const {
    return buttongroup::itemTexts(*buttons_);
}

void RadioGroup::setItemIndex(int index) {
    buttongroup::selectItem(*buttons_, index);
}

int RadioGroup::itemIndex() const {
    // Gives -1 while no button is checked.
    return buttons_->checkedId();
}

} // namespace orvex
