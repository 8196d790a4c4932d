// From the encoder type, the units, the grating and the interpolation in use to the factors and the
// resolution text the displays use.
#pragma once

#include "core/main_settings.h"

#include <QString>
#include <QStringList>

namespace orvex::core {

// Values derived from the settings and the interpolation; stored in neither settings file.
struct UnitConversion {
    float unitsPerCount = 0.0f;      // display units per output count
    float interpolationScale = 0.0f; // N / 4096
    int resolutionDecimals = 0;
    int resolutionPrecision = 0;
    QString resolutionText; // shown in the Resolution box

    friend bool operator==(const UnitConversion&, const UnitConversion&) = default;
};

// The unit names offered for an encoder type, in unittype order; empty for an unknown type.
QStringList unitNames(int encoderType);

// Recomputes the conversion for the interpolation code (N - 1) read from the electronics: sets
// settings.digits and every field of conversion. For a unit type outside its list, an unknown
// encoder type, or a rotary grating whose counts per revolution come to nothing at this
// interpolation, unitsPerCount, digits and the resolution format keep their previous values.
// A code outside 0..4095 (which the interpolation register cannot hold) changes nothing.
void ComputeUnitConversion(MainSettings& settings, UnitConversion& conversion, int code);

// " " + unitsPerCount in the resolution format + " " + units.
QString resolutionText(const UnitConversion& conversion, const QString& units);

// The units stored in a loaded data file. Only in demo mode (returns true): the file's units, units
// per count and interpolation scale replace the current ones and positions get 5 decimals. In live
// mode the data is shown with the live settings and nothing changes (returns false).
bool ApplyFileUnits(MainSettings& settings, UnitConversion& conversion, bool demoMode, const QString& units,
                    float unitsPerCount, float interpolationScale);

} // namespace orvex::core
