// The small controls the dialogs are built from, each named so that tests and the help can find it.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QString>

namespace orvex::dialogs {

// A label whose text is shown as it is, never read as markup.
inline QLabel* makePlainLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

inline QLineEdit* makeEdit(const QString& name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace orvex::dialogs
