// The numbers of the Lissajous figure: from a batch of encoder-signal records over whole signal
// periods, each channel's amplitude and offset, the amplitude ratio, the phase error between the
// channels and the spread of the processed radius.
#pragma once

#include "eval/alignment/records.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace orvex::alignment {

enum class SignalState {
    Measured,  // the values below hold
    Still,     // the records cover less than one signal period: nothing to measure
    NoEllipse, // the records cover whole periods but their points do not form an ellipse
};

// What to tell the user in the Still state.
inline constexpr std::string_view kStillAdvice = "move the scale through at least one signal period";

struct SignalMeasurement {
    SignalState state = SignalState::Still;
    double periods = 0.0;        // periods the batch covers (range of the unwrapped angle)
    int wholePeriods = 0;        // whole periods analysed: the newest ones of the batch
    std::size_t records = 0;     // records within those whole periods
    double amplitudeX = 0.0;     // % of full scale, xAD
    double amplitudeY = 0.0;     // % of full scale, yAD
    double amplitudeRatio = 0.0; // amplitudeX / amplitudeY
    double offsetX = 0.0;        // % of full scale
    double offsetY = 0.0;        // % of full scale
    double phaseError = 0.0;     // degrees, as in yAD = Ay sin(t + phase error) against xAD = Ax cos t
    double radiusMin = 0.0;      // processed radius (Mag without its gain), % of full scale
    double radiusMax = 0.0;
};

// `records` oldest first, as the stream delivered them (records the stream dropped may be missing).
SignalMeasurement analyseSignal(std::span<const EncoderRecord> records);

} // namespace orvex::alignment
