// The Interpolation and Output Frequency boxes of the Status and Setup display, as the electronics
// report them.
#pragma once

namespace orvex::main {

class TMainForm;

// The interpolation (code + 1) and the output frequency of the low four bits of the frequency
// register, whose table depends on the electronics type (0 ZE70c, 1 ZE70x).
void showInterpolationAndFrequency(TMainForm& form, int electronicsType, int interpolationCode,
                                   int frequencyRegister);

} // namespace orvex::main
