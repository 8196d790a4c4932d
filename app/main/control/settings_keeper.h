// The settings of the main window and the units they give: loaded from and saved to the install
// directory, the unit conversion for the interpolation in force, and the units, resolution and
// status evaluation that follow them. Window thread only.
#pragma once

#include <QString>
#include <optional>

namespace orvex::status {
class StatusEvaluator;
} // namespace orvex::status

namespace orvex::main {

class TMainForm;
struct ControllerState;

class SettingsKeeper {
public:
    SettingsKeeper(ControllerState& state, TMainForm& form, status::StatusEvaluator& evaluator);

    // Settings from the files, with the units shown; files that could not be read are reported once.
    void LoadSettings();
    // Writes both settings files; false when they could not be written. A failure is told with its
    // reason, once until a save succeeds again.
    bool SaveSettings();
    // The same at the program's end, where a failure is always told.
    bool SaveSettingsAtEnd();
    // The conversion for the interpolation code (N - 1), the Resolution box and the evaluation.
    void RecomputeUnitConversion(int interpolationCode);
    // A loaded file's units (demo mode only). They are shown, never saved: the settings files keep
    // the technician's own units, and a new unit conversion brings those back.
    void ApplyFileUnits(const QString& units, float unitsPerCount, float interpolationScale);
    // The encoder set-up changed the units.
    void ShowUnits(const QString& units);

private:
    // The status evaluation sees the units, factors and gauge geometry in force.
    void refreshStatusInputs();

    // The settings' own units and decimals while a loaded file's are shown instead.
    struct OwnUnits {
        QString units;
        int digits = 0;
    };
    void restoreOwnUnits();
    bool save(bool atEnd);

    std::optional<OwnUnits> ownUnits_;
    ControllerState& state_;
    TMainForm& form_;
    status::StatusEvaluator& evaluator_;
    bool unreadableSettingsTold_ = false;
    bool unsavedSettingsTold_ = false;
};

} // namespace orvex::main
