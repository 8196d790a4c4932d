#include "main/control/interpolation_readout.h"

#include "eval/status/interpolation_frequency.h"
#include "main/main_form.h"

#include <cstdint>

namespace orvex {

void showInterpolationAndFrequency(TMainForm& form, int electronicsType, int interpolationCode,
                                   int frequencyRegister) {
    form.showInterpolationAndFrequency(interpolationText(interpolationCode),
                                       frequencyText(static_cast<ze70::ElectronicsType>(electronicsType),
                                                     static_cast<std::uint16_t>(frequencyRegister)));
}

} // namespace orvex
