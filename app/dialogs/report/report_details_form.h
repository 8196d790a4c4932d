// The question before a report: operator, machine/axis, the encoder's and the electronics' serial
// numbers and a free note, filled with what was given last time. OK is enabled once an axis is given (it
// names the file).
#pragma once

#include "dialogs/report/report_content.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orvex::dialogs {

class TReportDetailsForm : public QDialog {
    Q_OBJECT
public:
    explicit TReportDetailsForm(QWidget* parent = nullptr);

    void setDetails(const report::ReportDetails& details);
    report::ReportDetails details() const;

private:
    void updateOk();

    QLineEdit* operatorBox_;
    QLineEdit* axisBox_;
    QLineEdit* encoderSerialBox_;
    QLineEdit* electronicsSerialBox_;
    QPlainTextEdit* noteBox_;
    QPushButton* okButton_;
};

} // namespace orvex::dialogs
