// The exact text of a data file built from a ring: type line, header lines and one row per sample
// the ring holds, oldest first, every line ended by CR LF.
#pragma once

#include "link/data_set.h"

#include <string>

namespace orvex::files {

// The unit settings written into the header of the files that carry them.
// The numbers are the single-precision values the unit conversion keeps.
struct FileUnits {
    std::string units;               // units text (UTF-8), e.g. "microns"
    float unitsPerCount = 0.0f;      // display units per output count
    float interpolationScale = 0.0f; // interpolation / 4096
};

std::string setupStatusText(const link::SetupStatusRing& ring, const FileUnits& units);
std::string encoderSignalText(const link::EncoderSignalRing& ring);
std::string signalStrengthText(const link::SignalStrengthRing& ring, const FileUnits& units);
std::string positionVelocityText(const link::PositionVelocityRing& ring, const FileUnits& units);

} // namespace orvex::files
