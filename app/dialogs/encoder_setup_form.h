// The encoder set-up window: the encoder unit type, the units positions are shown in and the list of
// rotary gratings. It edits the main window's settings in place; nothing but an added custom grating
// reaches them before Apply, and Cancel takes such a grating back out again.
#pragma once

#include "core/main_settings.h"

#include <QDialog>
#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvex::dialogs {

class EncoderSetupHost;
class RadioGroup;

class TEncoderSetupForm : public QDialog {
    Q_OBJECT
public:
    // `settings` and `host` must outlive the window.
    TEncoderSetupForm(core::MainSettings& settings, EncoderSetupHost& host, QWidget* parent = nullptr);

    // Escape and the Cancel button: closes without applying.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void FormShow();
    void fillFromSettings();
    void encoderunittypegroupClick();
    void checkboxstatus();
    void addgratingbuttonClick();
    void Button1Click();
    void applybuttonClick();
    void BitBtn2Click();

    void showError(const QString& text);
    int gratingLines() const;
    int chosenGratingIndex() const;

    core::MainSettings& settings_;
    EncoderSetupHost& host_;

    // The grating table as the last showing (or the removal of all custom gratings) left it, so that
    // Cancel can take back gratings added since.
    int committedGratings_ = 0;
    std::array<int, core::kMaxGratings> committedCprs_{};
    bool gratingsAdded_ = false;
    bool rotary_ = false;

    RadioGroup* encoderunittypegroup_ = nullptr;
    RadioGroup* unittypegroup_ = nullptr;
    QLabel* gratingpitchmemo_ = nullptr;
    QLineEdit* gratingpitchbox_ = nullptr;
    QGroupBox* gratingGroup_ = nullptr;
    QLabel* opticaldiametermemo_ = nullptr;
    QComboBox* opticaldiameterbox_ = nullptr;
    QCheckBox* RadioButton1_ = nullptr;
    QLabel* Label1_ = nullptr;
    QLineEdit* gratingsizebox_ = nullptr;
    QLabel* Label2_ = nullptr;
    QLineEdit* fprbox_ = nullptr;
    QPushButton* addgratingbutton_ = nullptr;
    QPushButton* Button1_ = nullptr;
    QPushButton* applybutton_ = nullptr;
    QPushButton* BitBtn2_ = nullptr;
};

} // namespace orvex::dialogs
