// The interpolation and output-frequency texts of the Status and Setup display.
#pragma once

#include "ze70_registers.hpp"

#include <QString>
#include <cstdint>
#include <optional>

namespace orvex::status {

// The interpolation N shown for an interpolation code (N - 1).
QString interpolationText(int code);

// The maximum output frequency for the electronics type and the frequency register (0x02); empty
// where the type has no text for the code, so the display keeps what it shows.
std::optional<QString> frequencyText(ze70::ElectronicsType type, std::uint16_t frequencyRegister);

} // namespace orvex::status
