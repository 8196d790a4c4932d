// What the plot settings window needs from the main window: the current display, the settings and
// units it prepares from, the link whose ranges it offers, and the hand-over of accepted values.
#pragma once

#include "core/display_mode.h"
#include "core/main_settings.h"
#include "core/unit_conversion.h"
#include "dialogs/plot_settings_entry.h"

namespace orvex::link {
class ElectronicsLink;
} // namespace orvex::link

namespace orvex::dialogs {

class PlotSettingsHost {
public:
    virtual ~PlotSettingsHost() = default;

    virtual core::DisplayMode currentDisplay() const = 0;
    // lissplot, signalplot, positionplot and digits are read.
    virtual const core::MainSettings& mainSettings() const = 0;
    // unitsPerCount and interpolationScale are read.
    virtual const core::UnitConversion& unitConversion() const = 0;
    // The link whose plot ranges the limit boxes offer; null while there is none (the boxes then
    // show zero).
    virtual const link::ElectronicsLink* link() const = 0;

    // Apply was accepted and the window has hidden itself: store the entry, set commandPending, and
    // post the ApplyPlotSettings request (400 ms; the link is asked to stop first).
    virtual void ApplyPlotSettings(const PlotSettingsEntry& entry) = 0;
};

} // namespace orvex::dialogs
