// What the encoder set-up window needs from the main window when the technician applies a change.
#pragma once

#include <QString>

namespace orvex::dialogs {

class EncoderSetupHost {
public:
    virtual ~EncoderSetupHost() = default;

    // The main window's units caption (UnitsBox) shows the units just chosen.
    virtual void ShowUnits(const QString& units) = 0;
    // ComputeUnitConversion with the link's current InterpolationCode, from the edited settings.
    virtual void RecomputeUnitConversion() = 0;
    // The link's RequestRescale: the signal strength and position plots rescale with the next data.
    virtual void RequestRescale() = 0;
    // Writes "orvex70.ini" and "grating2.ini" from the edited settings.
    virtual void SaveSettings() = 0;
};

} // namespace orvex::dialogs
