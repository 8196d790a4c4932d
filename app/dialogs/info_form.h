// The information window: what identifies the connected electronics (type, controller and
// interpolator versions, power-on time and cycles, COM port and baud rate). Filled and shown not
// modally by the ShowInfo request; stays on top.
#pragma once

#include "ze70_registers.hpp"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvex::dialogs {

// The values read from the electronics and the link, as the ShowInfo request hands them over.
struct ElectronicsInformation {
    ze70::ElectronicsType electronicsType = ze70::ElectronicsType::ZE70c;
    int controllerVersion = 0; // shown as at least 4 upper-case hexadecimal digits
    int versionRegister = 0;   // the interpolator version, same format
    int powerOnTime = 0;       // hours
    int powerOnCycles = 0;
    int portNumber = 0; // COM port number
    int baudRate = 0;
    int droppedRecords = 0; // records the last live stream dropped as ones the electronics could not send
};

class TInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TInfoForm(QWidget* parent = nullptr);

    // Puts the values into the window's fields.
    void Fill(const ElectronicsInformation& information);
    // Fill, then show the window (not modally) and bring it to the front.
    void ShowInformation(const ElectronicsInformation& information);

    void OkButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* electronicsTypeLabel_;
    QLineEdit* controllerVersionBox_;
    QLineEdit* interpVersionBox_;
    QLineEdit* powerOnTimeBox_;
    QLineEdit* powerOnCyclesBox_;
    QLabel* comPort_;
    QLabel* baudRate_;
    QLabel* droppedRecords_;
    QPushButton* okButton_;
};

} // namespace orvex::dialogs
