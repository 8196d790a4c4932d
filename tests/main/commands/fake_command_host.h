// A command host for the device commands alone: a real main window, real general dialogs and a real
// link (on a port that is never opened unless a test connects it), and a record of everything the
// commands asked of the controller.
#pragma once

#include "core/main_settings.h"
#include "core/unit_conversion.h"
#include "dialogs/edit_dialog_form.h"
#include "dialogs/engineering_display.h"
#include "dialogs/engineering_display_host.h"
#include "dialogs/info_form.h"
#include "dialogs/radio_dialog.h"
#include "eval/status/status_evaluator.h"
#include "link/electronics_link.h"
#include "main/control/command_host.h"
#include "main/main_form.h"

#include <QList>
#include <QString>
#include <array>
#include <memory>

namespace orvex::test {

// One PostRequest call as it was received. The defaulted equality lets a test compare the whole
// posts list at once, order and delays included.
struct PostedRequest {
    orvex::main::ReadWriteRequest request = orvex::main::ReadWriteRequest::None;
    int delayMs = 0;
    friend bool operator==(const PostedRequest&, const PostedRequest&) = default;
};

// Takes the engineering display's notifications and write requests and drops them, so they leave
// no trace in the command record.
class NoEngineeringHost : public orvex::dialogs::EngineeringDisplayHost {
public:
    void EngineeringDisplayActivated() override {}
    void EngineeringDisplayClosed() override {}
    void EngineeringWriteRequested(std::uint32_t) override {}
};

// Answers most queries from public members that a test can preset and inspect. Actions such as
// saving or rebuilding are only counted or logged, so a test that needs their effect must set the
// matching member itself.
class FakeCommandHost : public orvex::main::CommandHost {
public:
    explicit FakeCommandHost(int portNumber = 3);
    ~FakeCommandHost() override;

    // ---- CommandHost ------------------------------------------------------------------------------
    void PostRequest(orvex::main::ReadWriteRequest request, int delayMs) override {
        // Logged, not executed: pending stays as it was and no timer is started for delayMs. Two
        // equal requests give two entries.
        posts.append({request, delayMs});
    }
    bool commandPending() const override { return pending; }
    void setCommandPending(bool value) override { pending = value; }
    orvex::link::ElectronicsLink& link() override { return *link_; }
    orvex::core::MainSettings& settings() override { return settings_; }
    const orvex::core::UnitConversion& unitConversion() const override { return conversion; }
    // Only the code is noted and conversion keeps its values. After a call with 3, recomputedWith
    // ends in 3 while unitsPerCount is still 1 unless a test changed it.
    void RecomputeUnitConversion(int interpolationCode) override { recomputedWith.append(interpolationCode); }
    void SaveSettings() override { ++settingsSaves; }
    // The data set is ignored: each one gets the present settings' units and the present
    // conversion, so this host can't show units that differ between data sets.
    orvex::main::DataUnits savedUnits(orvex::link::DataSet) const override {
        return {settings_.units, conversion.unitsPerCount, conversion.interpolationScale};
    }
    void DataSetLoaded(orvex::link::DataSet dataSet) override { loaded.append(dataSet); }
    orvex::status::StatusEvaluator& evaluator() override { return evaluator_; }
    orvex::main::TMainForm& form() override { return *form_; }
    const orvex::main::CommandDialogs& dialogs() const override { return dialogs_; }
    QString installDirectory() const override { return {}; }
    QStringList alarmHistoryLines() const override { return {}; }
    orvex::core::DisplayMode currentDisplay() const override { return current; }
    void setCurrentDisplay(orvex::core::DisplayMode display) override {
        // Repeats are logged too, and previous is left alone. A test that assigns current directly
        // leaves no entry in displaysSet.
        current = display;
        displaysSet.append(display);
    }
    orvex::core::DisplayMode previousDisplay() const override { return previous; }
    void setPreviousDisplay(orvex::core::DisplayMode display) override { previous = display; }
    orvex::link::ViewState viewState(orvex::core::DisplayMode display) const override {
        // The enum value is the index and is not checked, so it must lie in 0 to 4 for the five
        // entries of views.
        return views[static_cast<std::size_t>(display)];
    }
    void setViewState(orvex::core::DisplayMode display, orvex::link::ViewState state) override {
        views[static_cast<std::size_t>(display)] = state;
    }
    bool demoMode() const override { return demo; }
    ze70::ElectronicsType electronicsType() const override { return type; }
    // Counting is all that happens: demo keeps its value, so a command goes on as if the host had
    // not changed mode.
    void HandleCommunicationError() override { ++communicationErrors; }
    void CommonTail() override { ++commonTails; }
    void ApplyViewState() override { ++viewStatesApplied; }
    void UpdateWindowTitle() override { ++titleUpdates; }
    // Stores the mode that is current at the time of the call, so the entry shows whether the
    // rebuild came before or after setCurrentDisplay.
    void RebuildCurrentDisplay() override { rebuilt.append(current); }
    void FormActivate() override { ++activations; }
    void StopAction() override {
        ++stopActions;
        // Stopping takes effect here, so a command that asks for the view state afterwards sees
        // Stopped. Only the current display's entry changes.
        views[static_cast<std::size_t>(current)] = orvex::link::ViewState::Stopped;
    }
    void EnableCommandControls(bool enable) override { controlsEnabled.append(enable); }

    // ---- The parts ----------------------------------------------------------------------------------
    orvex::dialogs::TRadioDialog& radio() { return *radio_; }
    orvex::dialogs::TEditDialogForm& edit() { return *edit_; }
    orvex::dialogs::TInfoForm& info() { return *info_; }
    orvex::dialogs::TEngineeringDisplay& engineering() { return *engineering_; }
    // A new link for the port (the old one goes first).
    orvex::link::ElectronicsLink& replaceLink(int portNumber);

    // ---- What the commands did ------------------------------------------------------------------------
    QList<PostedRequest> posts;
    bool pending = false;
    QList<int> recomputedWith;
    int settingsSaves = 0;
    QList<orvex::link::DataSet> loaded;
    orvex::core::DisplayMode current = orvex::core::DisplayMode::StatusAndSetup;
    orvex::core::DisplayMode previous = orvex::core::DisplayMode::StatusAndSetup;
    QList<orvex::core::DisplayMode> displaysSet;
    // All entries start Live, so a Stopped one shows that a command or the test changed it.
    std::array<orvex::link::ViewState, 5> views{orvex::link::ViewState::Live, orvex::link::ViewState::Live,
                                                orvex::link::ViewState::Live, orvex::link::ViewState::Live,
                                                orvex::link::ViewState::Live};
    bool demo = false;
    ze70::ElectronicsType type = ze70::ElectronicsType::ZE70c;
    int communicationErrors = 0;
    int commonTails = 0;
    int viewStatesApplied = 0;
    int titleUpdates = 0;
    QList<orvex::core::DisplayMode> rebuilt;
    int activations = 0;
    int stopActions = 0;
    QList<bool> controlsEnabled;
    orvex::core::UnitConversion conversion;

private:
    std::unique_ptr<orvex::main::TMainForm> form_;
    std::unique_ptr<orvex::dialogs::TRadioDialog> radio_;
    std::unique_ptr<orvex::dialogs::TEditDialogForm> edit_;
    std::unique_ptr<orvex::dialogs::TInfoForm> info_;
    // Must stay declared before engineering_, which is constructed with it: members are built in
    // declaration order and destroyed in reverse.
    NoEngineeringHost engineeringHost_;
    std::unique_ptr<orvex::dialogs::TEngineeringDisplay> engineering_;
    // Holds the addresses of the dialogs owned above, filled in by the constructor body once they
    // exist.
    orvex::main::CommandDialogs dialogs_;
    orvex::core::MainSettings settings_;
    orvex::status::StatusEvaluator evaluator_;
    std::unique_ptr<orvex::link::ElectronicsLink> link_;
};

} // namespace orvex::test
