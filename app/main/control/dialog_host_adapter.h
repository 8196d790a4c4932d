// What the plot settings window, the encoder set-up window and the engineering display ask of the
// main window, answered by the controller.
#pragma once

#include "dialogs/encoder_setup_host.h"
#include "dialogs/engineering_display_host.h"
#include "dialogs/plot_settings_host.h"

namespace orvex {

class MainController;

class DialogHostAdapter : public PlotSettingsHost, public EncoderSetupHost, public EngineeringDisplayHost {
public:
    explicit DialogHostAdapter(MainController& controller) : c_(controller) {}

    // PlotSettingsHost
    DisplayMode currentDisplay() const override;
    const MainSettings& mainSettings() const override;
    const UnitConversion& unitConversion() const override;
    const ElectronicsLink* link() const override;
    void ApplyPlotSettings(const PlotSettingsEntry& entry) override;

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
    MainController& c_;
};

} // namespace orvex
