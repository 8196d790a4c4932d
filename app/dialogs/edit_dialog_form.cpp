/*
 * Builds one modal dialog that is reused from call to call: its three text labels start hidden,
 * Prepare fills and reveals them, and each show then sizes the dialog to its present contents.
 * Prepare has to run before the show, because sizing, centring and selecting the text happen only
 * in showEvent.
 */
#include "dialogs/edit_dialog_form.h"

#include "dialogs/dialog_placement.h"
#include "dialogs/named_widgets.h"
#include "dialogs/ok_cancel_row.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace orvex::dialogs {

namespace {

// Hidden explicitly, so that showing the dialog does not reveal the label and the layout gives it
// no room until Prepare.
QLabel* makeHiddenText(const QString& name, QWidget* parent) {
    QLabel* label = makePlainLabel(name, QString(), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setVisible(false);
    return label;
}

} // namespace

TEditDialogForm::TEditDialogForm(QWidget* parent) : QDialog(parent, dialogFrameFlags(true)) {
    setObjectName(QStringLiteral("EditDialogForm"));
    setModal(true);

    information_ = makeHiddenText(QStringLiteral("Information"), this);

    bevel_ = new QFrame(this);
    bevel_->setObjectName(QStringLiteral("Bevel1"));
    bevel_->setFrameShape(QFrame::Box);
    bevel_->setFrameShadow(QFrame::Sunken);
    editBox_ = new QLineEdit(bevel_);
    editBox_->setObjectName(QStringLiteral("EditBox"));
    auto* bevelLayout = new QVBoxLayout(bevel_);
    bevelLayout->addWidget(editBox_);

    staticText1_ = makeHiddenText(QStringLiteral("StaticText1"), this);
    staticText2_ = makeHiddenText(QStringLiteral("StaticText2"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(information_);
    layout->addWidget(bevel_);
    layout->addWidget(staticText1_);
    layout->addWidget(staticText2_);
    layout->addLayout(makeOkCancelRow(*this));
    setMinimumWidth(400);
}

void TEditDialogForm::Prepare(const QString& caption, const QString& text, const QString& information,
                              const QString& warningLine1, const QString& warningLine2) {
    setWindowTitle(caption);
    editBox_->setText(text);
    information_->setText(information);
    staticText1_->setText(warningLine1);
    staticText2_->setText(warningLine2);
    // While the dialog is closed this only lifts the explicit hiding; the labels appear with the
    // dialog. An empty text still takes up its line.
    for (QLabel* label : {information_, staticText1_, staticText2_}) {
        label->setVisible(true);
    }
}

QString TEditDialogForm::text() const {
    return editBox_->text();
}

void TEditDialogForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A restore by the window system must not move the dialog or replace the user's selection.
    if (event->spontaneous()) {
        return;
    }
    // The size comes first, because centring depends on it and the texts may have changed since
    // the last show.
    adjustSize();
    centreOnScreen(*this);
    editBox_->setFocus(Qt::OtherFocusReason);
    editBox_->selectAll();
}

} // namespace orvex::dialogs
