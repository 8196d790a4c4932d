// The four rings of acquired samples, on the heap (they are large), and one way to fill them with
// samples, shared by the tests, the benchmarks and the fuzzers of the data files.
#pragma once

#include "link/files/data_file_parser.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace orvex::test {

struct Rings {
    orvex::link::SetupStatusRing setupStatus;
    orvex::link::EncoderSignalRing encoderSignal;
    orvex::link::SignalStrengthRing signalStrength;
    orvex::link::PositionVelocityRing positionVelocity;

    files::DataFileRings refs() { return {setupStatus, encoderSignal, signalStrength, positionVelocity}; }
};

std::unique_ptr<Rings> makeRings();

// Where each value of a sample comes from. The caller chooses: values spread over the whole range
// for a test, values like an acquisition's for a benchmark.
struct SampleSource {
    std::function<std::int32_t()> position;
    std::function<std::uint16_t()> word; // a raw A/D reading, magnitude, angle or status word
    std::function<float()> interval;
    std::function<float()> velocity;
};

// Fills every slot of every ring, slot by slot and field by field in the order of the ring's
// columns, so that one seed always gives the same rings. Leaves the rings' states alone.
void fillSamples(Rings& rings, const SampleSource& source);

} // namespace orvex::test
