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
    noteBox_ = new QPlainTextEdit(this);
    noteBox_->setObjectName(QStringLiteral("NoteBox"));
    noteBox_->setTabChangesFocus(true);
    noteBox_->setFixedHeight(90);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Operator:"), operatorBox_);
    form->addRow(QStringLiteral("Machine / axis:"), axisBox_);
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
    updateOk();
}

void TReportDetailsForm::setDetails(const report::ReportDetails& details) {
    operatorBox_->setText(details.operatorName);
    axisBox_->setText(details.axis);
    noteBox_->setPlainText(details.note);
    updateOk();
}

report::ReportDetails TReportDetailsForm::details() const {
    return {operatorBox_->text().trimmed(), axisBox_->text().trimmed(), noteBox_->toPlainText().trimmed()};
}

void TReportDetailsForm::updateOk() {
    okButton_->setEnabled(!axisBox_->text().trimmed().isEmpty());
}

} // namespace orvex::dialogs
