#include "main/control/settings_keeper.h"

#include "core/settings_files.h"
#include "core/unit_conversion.h"
#include "dialogs/message_box.h"
#include "eval/status/status_evaluator.h"
#include "main/control/controller_state.h"
#include "main/main_form.h"

namespace orvex::main {

SettingsKeeper::SettingsKeeper(ControllerState& state, TMainForm& form, status::StatusEvaluator& evaluator)
    : state_(state), form_(form), evaluator_(evaluator) {}

void SettingsKeeper::LoadSettings() {
    const core::SettingsLoad load = core::loadSettingsFiles(state_.installDirectory);
    state_.settings = load.settings;
    ownUnits_.reset();
    form_.setUnitsText(state_.settings.units);
    refreshStatusInputs();
    // Told once: the files are moved aside, and a file that could not be moved is not reported again
    // by the reload when live mode starts.
    const QString problem = core::unreadableSettingsText(load);
    if (!problem.isEmpty() && !unreadableSettingsTold_) {
        unreadableSettingsTold_ = true;
        // At construction the main window is not shown yet: the box then stands on its own.
        dialogs::askMessage(form_.isVisible() ? &form_ : nullptr, dialogs::MessageKind::Warning, problem,
                            {QStringLiteral("OK")});
    }
}

bool SettingsKeeper::SaveSettings() {
    return save(false);
}

bool SettingsKeeper::SaveSettingsAtEnd() {
    return save(true);
}

bool SettingsKeeper::save(bool atEnd) {
    core::MainSettings saved = state_.settings;
    if (ownUnits_) {
        saved.units = ownUnits_->units;
        saved.digits = ownUnits_->digits;
    }
    const QString failure = core::saveSettingsFiles(state_.installDirectory, saved);
    if (failure.isEmpty()) {
        unsavedSettingsTold_ = false;
        return true;
    }
    // Told once while saves keep failing (every plot type click saves), and again at the end, when
    // what the session changed is lost for good.
    if (!unsavedSettingsTold_ || atEnd) {
        unsavedSettingsTold_ = true;
        dialogs::askMessage(form_.isVisible() ? &form_ : nullptr, dialogs::MessageKind::Warning,
                            core::unsavedSettingsText(), {QStringLiteral("OK")}, Qt::ApplicationModal,
                            failure);
    }
    return false;
}

void SettingsKeeper::RecomputeUnitConversion(int interpolationCode) {
    // The conversion comes from the settings: their own units take over from a file's again.
    restoreOwnUnits();
    core::ComputeUnitConversion(state_.settings, state_.conversion, interpolationCode);
    form_.setResolutionText(state_.conversion.resolutionText);
    refreshStatusInputs();
}

void SettingsKeeper::ApplyFileUnits(const QString& units, float unitsPerCount, float interpolationScale) {
    state_.lastFileUnits = DataUnits{units, unitsPerCount, interpolationScale};
    const OwnUnits own{state_.settings.units, state_.settings.digits};
    if (core::ApplyFileUnits(state_.settings, state_.conversion, state_.demoMode, units, unitsPerCount,
                             interpolationScale)) {
        if (!ownUnits_) { // a second file replaces the first one's units, not the own ones
            ownUnits_ = own;
        }
        form_.setUnitsText(state_.settings.units);
        refreshStatusInputs();
    }
}

void SettingsKeeper::ShowUnits(const QString& units) {
    form_.setUnitsText(units);
    refreshStatusInputs();
}

void SettingsKeeper::restoreOwnUnits() {
    if (!ownUnits_) {
        return;
    }
    state_.settings.units = ownUnits_->units;
    state_.settings.digits = ownUnits_->digits;
    ownUnits_.reset();
    form_.setUnitsText(state_.settings.units);
}

void SettingsKeeper::refreshStatusInputs() {
    status::StatusInputs inputs;
    inputs.interpolationScale = state_.conversion.interpolationScale;
    inputs.unitsPerCount = state_.conversion.unitsPerCount;
    inputs.digits = state_.settings.digits;
    inputs.units = state_.settings.units;
    inputs.gaugeHeight = form_.gaugeHeight();
    inputs.gaugeOffset = form_.gaugeOffset();
    evaluator_.setInputs(inputs);
}

} // namespace orvex::main
