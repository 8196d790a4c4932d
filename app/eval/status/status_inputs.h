// The values from the unit conversion and the screen layout that the status evaluation uses.
#pragma once

#include <QString>

namespace orvex::status {

struct StatusInputs {
    float interpolationScale = 0.0f;          // N / 4096, or the value of a loaded data file
    float unitsPerCount = 0.0f;               // display units per output count
    int digits = 0;                           // decimals of positions in units
    QString units = QStringLiteral("Counts"); // the text shown in the units box
    double gaugeHeight = 300.0;               // pixels (300 or 450)
    int gaugeOffset = 0;                      // pixels: top edge of the bar - half the pointer height
};

} // namespace orvex::status
