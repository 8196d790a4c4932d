/*
 * Fills the rings of the fake host's link with small, predictable samples. The loop writes each
 * ring's own channels, then one shared helper sets the intervals, the write index and the total
 * time.
 */
#include "commands_fixture.h"

using namespace orvex::link;

namespace orvex::test {

namespace {

template <typename Ring>
void fillCommon(Ring& ring, int samples) {
    for (int i = 0; i < samples; ++i) {
        ring.interval[static_cast<std::size_t>(i)] = 0.01f;
    }
    // The samples lie at 0 to samples - 1, so the write index is also their count. Five samples
    // give index 5 and a total time of 0.05.
    ring.state.writeIndex = samples;
    ring.state.totalTime = 0.01f * static_cast<float>(samples);
}

} // namespace

// Nothing wraps here, so samples must fit in the smallest ring.
void CommandsTest::fillRings(int samples) {
    ElectronicsLink& link = host.link();
    for (int i = 0; i < samples; ++i) {
        const auto s = static_cast<std::size_t>(i);
        link.setupStatusRing().position[s] = 100 * i;
        link.setupStatusRing().xAD[s] = 0x4000u + static_cast<unsigned>(i);
        link.setupStatusRing().yAD[s] = 0x5000u;
        link.setupStatusRing().status[s] = 0x0001u;
        link.encoderSignalRing().xAD[s] = static_cast<std::uint16_t>(0x1000 + i);
        link.encoderSignalRing().yAD[s] = 0x2000;
        link.encoderSignalRing().mag[s] = 0x0300;
        link.encoderSignalRing().angle[s] = 0x0040;
        link.signalStrengthRing().position[s] = 10 * i;
        link.signalStrengthRing().xAD[s] = 0x3000u;
        link.signalStrengthRing().yAD[s] = 0x3100u;
        link.positionVelocityRing().position[s] = -5 * i;
        link.positionVelocityRing().velocity[s] = 2.5f * static_cast<float>(i);
    }
    fillCommon(link.setupStatusRing(), samples);
    fillCommon(link.encoderSignalRing(), samples);
    fillCommon(link.signalStrengthRing(), samples);
    fillCommon(link.positionVelocityRing(), samples);
}

} // namespace orvex::test
