/*
 * Turns the draw calls of the three displays into one list of samples in call order, each stamped
 * with the record count at the time of the call. Fields that a display does not supply stay zero,
 * and nothing is added while keeping is false.
 */
#include "stream_sink.h"

using namespace orvex::link;

namespace orvex::bench {

void StreamSink::PlotEncoderBatch(bool, const EncoderBatch& draw, const EncoderBatch&, float) {
    if (!keeping) {
        return;
    }
    const long made = recordsMade_();
    for (const EncoderReading& s : draw) {
        samples.push_back({0, 0.0f, s, made});
    }
}

void StreamSink::PlotStrengthSample(int32_t position, uint32_t xAD, uint32_t yAD, float, int32_t, int32_t,
                                    int32_t& height) {
    // Written before the check so that the caller's variable is set on both paths.
    height = 0;
    if (!keeping) {
        return;
    }
    samples.push_back(
        {position, 0.0f, {static_cast<uint16_t>(xAD), static_cast<uint16_t>(yAD), 0, 0}, recordsMade_()});
}

void StreamSink::PlotPositionSegment(int32_t position, int32_t, float, float velocity, float, float, float,
                                     float, int32_t, int32_t, float, float, bool) {
    if (keeping) {
        samples.push_back({position, velocity, {}, recordsMade_()});
    }
}

} // namespace orvex::bench
