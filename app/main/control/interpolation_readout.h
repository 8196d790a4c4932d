// The Interpolation and Output Frequency boxes of the Status and Setup display, as the electronics
// report them.
#pragma once

#include "ze70_registers.hpp"

namespace orvex::main {

class TMainForm;

// The interpolation (code + 1) and the output frequency of the low four bits of the frequency
// register, whose table depends on the electronics type.
void showInterpolationAndFrequency(TMainForm& form, ze70::ElectronicsType electronicsType,
                                   int interpolationCode, int frequencyRegister);

} // namespace orvex::main
