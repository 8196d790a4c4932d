/*
 * Formats the reported interpolation code and frequency register and hands both texts to the form
 * in one call.
 */
#include "main/control/interpolation_readout.h"

#include "eval/status/interpolation_frequency.h"
#include "main/main_form.h"

#include <cstdint>

namespace orvex::main {

void showInterpolationAndFrequency(TMainForm& form, ze70::ElectronicsType electronicsType,
                                   int interpolationCode, int frequencyRegister) {
    // The cast keeps only the low 16 bits: 65539 becomes 3.
    form.showInterpolationAndFrequency(
        status::interpolationText(interpolationCode),
        status::frequencyText(electronicsType, static_cast<std::uint16_t>(frequencyRegister)));
}

} // namespace orvex::main
