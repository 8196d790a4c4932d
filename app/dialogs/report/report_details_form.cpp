/*
 * Asks for the report's details in a dialog with five text boxes and an OK and a Cancel button.
 * Values go in through setDetails() and come out through details(); the boxes themselves hold them
 * in between, so there is no second copy to keep in step. A change to the axis box also runs
 * updateOk(), which ties the OK button to that one field.
 */
#include "dialogs/report/report_details_form.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex::dialogs {

TReportDetailsForm::TReportDetailsForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ReportDetailsForm"));
    setWindowTitle(QStringLiteral("Create Report"));
    operatorBox_ = new QLineEdit(this);
    operatorBox_->setObjectName(QStringLiteral("OperatorBox"));
    axisBox_ = new QLineEdit(this);
    axisBox_->setObjectName(QStringLiteral("AxisBox"));
    encoderSerialBox_ = new QLineEdit(this);
    encoderSerialBox_->setObjectName(QStringLiteral("EncoderSerialBox"));
    electronicsSerialBox_ = new QLineEdit(this);
    electronicsSerialBox_->setObjectName(QStringLiteral("ElectronicsSerialBox"));
    noteBox_ = new QPlainTextEdit(this);
    noteBox_->setObjectName(QStringLiteral("NoteBox"));
    // Otherwise the Tab key would type a tab into the note instead of moving on to the buttons.
    noteBox_->setTabChangesFocus(true);
    noteBox_->setFixedHeight(90);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Operator:"), operatorBox_);
    form->addRow(QStringLiteral("Machine / axis:"), axisBox_);
    form->addRow(QStringLiteral("Encoder serial number:"), encoderSerialBox_);
    form->addRow(QStringLiteral("Electronics serial number:"), electronicsSerialBox_);
    form->addRow(QStringLiteral("Note:"), noteBox_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton_ = buttons->button(QDialogButtonBox::Ok);
    okButton_->setObjectName(QStringLiteral("OkButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(axisBox_, &QLineEdit::textChanged, this, &TReportDetailsForm::updateOk);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(420);
    // No textChanged has fired yet, so the empty axis box must switch OK off here; okButton_ has
    // to exist by now.
    updateOk();
}

void TReportDetailsForm::setDetails(const report::ReportDetails& details) {
    operatorBox_->setText(details.operatorName);
    axisBox_->setText(details.axis);
    encoderSerialBox_->setText(details.encoderSerial);
    electronicsSerialBox_->setText(details.electronicsSerial);
    noteBox_->setPlainText(details.note);
    updateOk();
}

// Outer blanks are dropped, so " X1 " comes back as "X1"; line breaks inside the note stay.
report::ReportDetails TReportDetailsForm::details() const {
    report::ReportDetails details;
    details.operatorName = operatorBox_->text().trimmed();
    details.axis = axisBox_->text().trimmed();
    details.note = noteBox_->toPlainText().trimmed();
    details.encoderSerial = encoderSerialBox_->text().trimmed();
    details.electronicsSerial = electronicsSerialBox_->text().trimmed();
    return details;
}

void TReportDetailsForm::updateOk() {
    // Trimmed as in details(), so an axis of blanks alone keeps OK disabled and cannot be accepted
    // as an empty name.
    okButton_->setEnabled(!axisBox_->text().trimmed().isEmpty());
}

} // namespace orvex::dialogs
