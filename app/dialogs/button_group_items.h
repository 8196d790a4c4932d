// The item handling that every radio group of the program shares: the buttons of a QButtonGroup are
// its items, numbered by their ids from 0.
#pragma once

#include <QAbstractButton>
#include <QButtonGroup>
#include <QStringList>

namespace orvex::buttongroup {

// Removes and deletes every button, so new items can be added.
inline void clearItems(QButtonGroup& group) {
    for (QAbstractButton* button : group.buttons()) {
        group.removeButton(button);
        delete button;
    }
}

inline QStringList itemTexts(const QButtonGroup& group) {
    QStringList texts;
    for (const QAbstractButton* button : group.buttons()) {
        texts << button->text();
    }
    return texts;
}

// Checks item `index`; an index with no item leaves none checked.
inline void selectItem(QButtonGroup& group, int index) {
    if (QAbstractButton* button = group.button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group never lets its last checked button go by itself; lift that for a moment.
    const bool exclusive = group.exclusive();
    group.setExclusive(false);
    for (QAbstractButton* button : group.buttons()) {
        button->setChecked(false);
    }
    group.setExclusive(exclusive);
}

} // namespace orvex::buttongroup
