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

struct PostedRequest {
    ReadWriteRequest request = ReadWriteRequest::None;
    int delayMs = 0;
    friend bool operator==(const PostedRequest&, const PostedRequest&) = default;
};

class NoEngineeringHost : public EngineeringDisplayHost {
public:
    void EngineeringDisplayActivated() override {}
    void EngineeringDisplayClosed() override {}
    void EngineeringWriteRequested(std::uint32_t) override {}
};

class FakeCommandHost : public CommandHost {
public:
    explicit FakeCommandHost(int portNumber = 3);
    ~FakeCommandHost() override;

    // ---- CommandHost ------------------------------------------------------------------------------
    void PostRequest(ReadWriteRequest request, int delayMs) override { posts.append({request, delayMs}); }
    bool commandPending() const override { return pending; }
    void setCommandPending(bool value) override { pending = value; }
    ElectronicsLink& link() override { return *link_; }
    MainSettings& settings() override { return settings_; }
    const UnitConversion& unitConversion() const override { return conversion; }
    void RecomputeUnitConversion(int interpolationCode) override { recomputedWith.append(interpolationCode); }
    void SaveSettings() override { ++settingsSaves; }
    DataUnits savedUnits(DataSet) const override {
        return {settings_.units, conversion.unitsPerCount, conversion.interpolationScale};
    }
    void DataSetLoaded(DataSet dataSet) override { loaded.append(dataSet); }
    StatusEvaluator& evaluator() override { return evaluator_; }
    TMainForm& form() override { return *form_; }
    const CommandDialogs& dialogs() const override { return dialogs_; }
    QString installDirectory() const override { return {}; }
    QStringList alarmHistoryLines() const override { return {}; }
    DisplayMode currentDisplay() const override { return current; }
    void setCurrentDisplay(DisplayMode display) override {
        current = display;
        displaysSet.append(display);
    }
    DisplayMode previousDisplay() const override { return previous; }
    void setPreviousDisplay(DisplayMode display) override { previous = display; }
    ViewState viewState(DisplayMode display) const override {
        return views[static_cast<std::size_t>(display)];
    }
    void setViewState(DisplayMode display, ViewState state) override {
        views[static_cast<std::size_t>(display)] = state;
    }
    bool demoMode() const override { return demo; }
    int electronicsType() const override { return type; }
    void HandleCommunicationError() override { ++communicationErrors; }
    void CommonTail() override { ++commonTails; }
    void ApplyViewState() override { ++viewStatesApplied; }
    void UpdateWindowTitle() override { ++titleUpdates; }
    void RebuildCurrentDisplay() override { rebuilt.append(current); }
    void FormActivate() override { ++activations; }
    void StopAction() override {
        ++stopActions;
        views[static_cast<std::size_t>(current)] = ViewState::Stopped;
    }
    void EnableCommandControls(bool enable) override { controlsEnabled.append(enable); }

    // ---- The parts ----------------------------------------------------------------------------------
    TRadioDialog& radio() { return *radio_; }
    TEditDialogForm& edit() { return *edit_; }
    TInfoForm& info() { return *info_; }
    TEngineeringDisplay& engineering() { return *engineering_; }
    // A new link for the port (the old one goes first).
    ElectronicsLink& replaceLink(int portNumber);

    // ---- What the commands did ------------------------------------------------------------------------
    QList<PostedRequest> posts;
    bool pending = false;
    QList<int> recomputedWith;
    int settingsSaves = 0;
    QList<DataSet> loaded;
    DisplayMode current = DisplayMode::StatusAndSetup;
    DisplayMode previous = DisplayMode::StatusAndSetup;
    QList<DisplayMode> displaysSet;
    std::array<ViewState, 5> views{ViewState::Live, ViewState::Live, ViewState::Live, ViewState::Live,
                                   ViewState::Live};
    bool demo = false;
    int type = 0;
    int communicationErrors = 0;
    int commonTails = 0;
    int viewStatesApplied = 0;
    int titleUpdates = 0;
    QList<DisplayMode> rebuilt;
    int activations = 0;
    int stopActions = 0;
    QList<bool> controlsEnabled;
    UnitConversion conversion;

private:
    std::unique_ptr<TMainForm> form_;
    std::unique_ptr<TRadioDialog> radio_;
    std::unique_ptr<TEditDialogForm> edit_;
    std::unique_ptr<TInfoForm> info_;
    NoEngineeringHost engineeringHost_;
    std::unique_ptr<TEngineeringDisplay> engineering_;
    CommandDialogs dialogs_;
    MainSettings settings_;
    StatusEvaluator evaluator_;
    std::unique_ptr<ElectronicsLink> link_;
};

} // namespace orvex::test
