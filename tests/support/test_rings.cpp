/*
 * Fills the rings by calling the source's functions in a fixed sequence; these may keep state,
 * such as a random generator's, so reordering the calls changes which value lands where.
 */
#include "support/test_rings.h"

using namespace orvex::link;

namespace orvex::test {

std::unique_ptr<Rings> makeRings() {
    return std::make_unique<Rings>();
}

// All four functions must be set, since calling an empty std::function throws.
void fillSamples(Rings& r, const SampleSource& source) {
    for (std::size_t i = 0; i < SetupStatusRing::N; ++i) {
        // Each slot here takes three words, so slot 2 gets the seventh, eighth and ninth that the
        // source gives.
        r.setupStatus.position[i] = source.position();
        r.setupStatus.xAD[i] = source.word();
        r.setupStatus.yAD[i] = source.word();
        r.setupStatus.status[i] = source.word();
        r.setupStatus.interval[i] = source.interval();
    }
    // This ring has no position column and takes four words a slot.
    for (std::size_t i = 0; i < EncoderSignalRing::N; ++i) {
        r.encoderSignal.xAD[i] = source.word();
        r.encoderSignal.yAD[i] = source.word();
        r.encoderSignal.mag[i] = source.word();
        r.encoderSignal.angle[i] = source.word();
        r.encoderSignal.interval[i] = source.interval();
    }
    for (std::size_t i = 0; i < SignalStrengthRing::N; ++i) {
        r.signalStrength.position[i] = source.position();
        r.signalStrength.xAD[i] = source.word();
        r.signalStrength.yAD[i] = source.word();
        r.signalStrength.interval[i] = source.interval();
    }
    for (std::size_t i = 0; i < PositionVelocityRing::N; ++i) {
        r.positionVelocity.position[i] = source.position();
        r.positionVelocity.velocity[i] = source.velocity();
        r.positionVelocity.interval[i] = source.interval();
    }
}

} // namespace orvex::test
