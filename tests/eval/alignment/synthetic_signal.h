// Encoder-signal records of a known figure, made the way the electronics make them: readings
// rounded to the A/D's steps, the angle and magnitude of the pair without its noise.
#pragma once

#include "eval/alignment/records.h"

#include <cstdint>
#include <vector>

namespace orvex::alignment::test {

struct Figure {
    double amplitudeX = 1000.0; // A/D units
    double amplitudeY = 1000.0;
    double offsetX = 0.0; // A/D units
    double offsetY = 0.0;
    double phaseDegrees = 0.0; // y = Ay sin(t + phase) + oy, x = Ax cos t + ox
    double noise = 0.0;        // standard deviation on each channel, A/D units
};

struct Travel {
    double startTurns = 0.0;      // phase of the first record, periods
    double turnsPerRecord = 0.01; // signed
    int records = 400;
    int dropEvery = 0; // leave out every n-th record (0: none)
    uint32_t seed = 1;
};

std::vector<EncoderRecord> makeRecords(const Figure& figure, const Travel& travel);

} // namespace orvex::alignment::test
