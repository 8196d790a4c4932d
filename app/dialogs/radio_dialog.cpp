#include "dialogs/radio_dialog.h"

#include "dialogs/button_group_items.h"
#include "dialogs/dialog_placement.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace orvex {

TRadioDialog::TRadioDialog(QWidget* parent) : QDialog(parent, dialogFrameFlags(true)) {
    setObjectName(QStringLiteral("RadioDialog"));
    setModal(true);

    radioGroup_ = new QGroupBox(this);
    radioGroup_->setObjectName(QStringLiteral("RadioGroup1"));
    radioLayout_ = new QVBoxLayout(radioGroup_);
    buttons_ = new QButtonGroup(this);
    buttons_->setExclusive(true);

    warning_ = new QLabel(this);
    warning_->setObjectName(QStringLiteral("warning"));
    warning_->setTextFormat(Qt::PlainText);
    warning_->setAlignment(Qt::AlignCenter);
    warning_->setWordWrap(true);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("OKBtn"));
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelBtn"));

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(okButton_);
    buttonRow->addWidget(cancelButton_);
    buttonRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(radioGroup_);
    layout->addWidget(warning_);
    layout->addLayout(buttonRow);
    setMinimumWidth(460);

    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void TRadioDialog::Prepare(const QString& caption, const QString& warning, const QStringList& items,
                           int itemIndex) {
    setWindowTitle(caption);
    setWarning(warning);
    setItems(items);
    setItemIndex(itemIndex);
}

void TRadioDialog::setWarning(const QString& text) {
    warning_->setText(text);
}

QString TRadioDialog::warning() const {
    return warning_->text();
}

void TRadioDialog::setItems(const QStringList& items) {
    buttongroup::clearItems(*buttons_);
    int id = 0;
    for (const QString& item : items) {
        auto* button = new QRadioButton(item, radioGroup_);
        button->setObjectName(QStringLiteral("RadioItem%1").arg(id));
        buttons_->addButton(button, id++);
        radioLayout_->addWidget(button);
    }
}

QStringList TRadioDialog::items() const {
    return buttongroup::itemTexts(*buttons_);
}

void TRadioDialog::setItemIndex(int index) {
    buttongroup::selectItem(*buttons_, index);
}

int TRadioDialog::itemIndex() const {
    return buttons_->checkedId();
}

void TRadioDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    adjustSize();
    centreOnScreen(*this);
    QAbstractButton* focus = buttons_->checkedButton();
    if (focus == nullptr && !buttons_->buttons().isEmpty()) {
        focus = buttons_->buttons().first();
    }
    if (focus != nullptr) {
        focus->setFocus(Qt::OtherFocusReason);
    } else {
        radioGroup_->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace orvex
