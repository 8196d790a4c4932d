// Drives the encoder set-up window as a user would, and records what it asks of the main window.
#pragma once

#include "core/main_settings.h"
#include "core/unit_conversion.h"
#include "dialogs/encoder_setup_form.h"
#include "dialogs/encoder_setup_host.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QWidget;

namespace orvex::test {

// Types `text` at the cursor of `edit`.
void typeInto(QLineEdit* edit, const QString& text);

// The main window's side: real unit conversion (at the interpolation code `code`) and real settings
// files in the install directory.
class RecordingSetupHost final : public orvex::dialogs::EncoderSetupHost {
public:
    explicit RecordingSetupHost(orvex::core::MainSettings& settings) : settings_(settings) {}

    void ShowUnits(const QString& units) override;
    void RecomputeUnitConversion() override;
    void RequestRescale() override;
    void SaveSettings() override;

    const QWidget* window = nullptr; // to learn whether it is still open during a call
    int code = 3;                    // interpolation N = 4
    std::vector<std::string> calls;
    QString shownUnits;
    orvex::core::UnitConversion conversion;
    bool windowOpenAtRecompute = false;
    std::optional<orvex::core::MainSettings> lastSaved;

private:
    orvex::core::MainSettings& settings_;
};

class SetupFormDriver {
public:
    SetupFormDriver();
    ~SetupFormDriver();

    orvex::core::MainSettings settings;
    RecordingSetupHost host{settings};
    std::unique_ptr<orvex::dialogs::TEncoderSetupForm> form;

    void open();
    QWidget* widget(const char* name) const;
    bool enabled(const char* name) const;

    void chooseEncoderType(const QString& caption); // click the item of "Encoder Unit Type"
    QStringList unitItems() const;
    int unitIndex() const;
    QString selectedUnit() const;

    QComboBox* gratingList() const;
    QStringList gratingLines() const;
    QString pitchText() const;

    void click(const char* buttonName);
    void tickCustomGrating();
    void type(const char* editName, const QString& text);
    void addGrating(const QString& size, const QString& cpr);
};

} // namespace orvex::test
