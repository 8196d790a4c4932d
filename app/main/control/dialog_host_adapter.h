// What the plot settings window, the encoder set-up window and the engineering display ask of the
// main window, answered by the parts of its controller.
#pragma once

#include "dialogs/encoder_setup_host.h"
#include "dialogs/engineering_display_host.h"
#include "dialogs/plot_settings_host.h"

namespace orvex::main {

class DeviceCommandBodies;
class DisplaySwitcher;
class LinkHolder;
class SettingsKeeper;
struct ControllerState;

// One object is the host of all three dialogs, so they share the same view of the controller. It
// holds references only: the state and the controller parts must outlive it.
class DialogHostAdapter : public dialogs::PlotSettingsHost,
                          public dialogs::EncoderSetupHost,
                          public dialogs::EngineeringDisplayHost {
public:
    DialogHostAdapter(const ControllerState& state, LinkHolder& link, SettingsKeeper& settings,
                      DisplaySwitcher& displays, DeviceCommandBodies& commands)
        : state_(state), link_(link), settings_(settings), displays_(displays), commands_(commands) {}

    // PlotSettingsHost
    core::DisplayMode currentDisplay() const override;
    // Refers to the controller's own settings, not a snapshot, so later changes show through a
    // reference that a dialog keeps.
    const core::MainSettings& mainSettings() const override;
    const core::UnitConversion& unitConversion() const override;
    // Null while the holder has no link. Ask again for each use rather than keeping the pointer,
    // since a search replaces the link for every port it tries.
    const link::ElectronicsLink* link() const override;
    void ApplyPlotSettings(const dialogs::PlotSettingsEntry& entry) override;

    // EncoderSetupHost
    void ShowUnits(const QString& units) override;
    void RecomputeUnitConversion() override;
    void RequestRescale() override;
    void SaveSettings() override;

    // EngineeringDisplayHost
    void EngineeringDisplayActivated() override;
    void EngineeringDisplayClosed() override;
    void EngineeringWriteRequested(std::uint32_t registerWord) override;

private:
    // Const on purpose of the interface: this class reads the state directly, but changes go
    // through the parts below.
    const ControllerState& state_;
    LinkHolder& link_;
    SettingsKeeper& settings_;
    DisplaySwitcher& displays_;
    DeviceCommandBodies& commands_;
};

} // namespace orvex::main
