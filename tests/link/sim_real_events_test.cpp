// Real signal events against the simulator on a clean line: a dip to nothing over a dirty spot, a
// misaligned head whose raw pair is far from a circle, a step of the scale, motion near the fastest the
// counter follows. Each is unlike its neighbours, and each record of it must be kept and shown: the
// line refuses nothing, every record read is kept, and the event is there in the ring.
#include "link/threads/record_plausibility.h"
#include "sim_link_fixture.h"
#include "ze70_registers.hpp"

#include <algorithm>
#include <cmath>

using namespace orvex::link;

namespace orvex::test {
namespace {

struct Event {
    const char* name;
    void (*configure)(ze70sim::Config& config, double recordSeconds);
};

// The amplitude drops to nothing for 10 ms every 100 ms (model time counts records).
void dips(ze70sim::Config& config, double) {
    for (int i = 0; i < 100; ++i) {
        const double at = 0.1 * i;
        config.signal.amplitudeScript.push_back({at, 1140.0});
        config.signal.amplitudeScript.push_back({at + 0.045, 1140.0});
        config.signal.amplitudeScript.push_back({at + 0.046, 0.0});
        config.signal.amplitudeScript.push_back({at + 0.055, 0.0});
        config.signal.amplitudeScript.push_back({at + 0.056, 1140.0});
    }
}
// Offsets and a phase error the electronics correct: the raw pair is no circle around the angle.
void misaligned(ze70sim::Config& config, double) {
    config.signal.offsetX = 350.0;
    config.signal.offsetY = -280.0;
    config.signal.phaseErrorDegrees = 25.0;
    config.motion.kind = ze70sim::MotionKind::Constant;
    config.motion.velocity = 7.0;
}
// Near the input limit: thousands of periods between two records.
void fast(ze70sim::Config& config, double) {
    config.motion.kind = ze70sim::MotionKind::Constant;
    config.motion.velocity = 0.9 * plausible::kInterpolatorInputLimitHz;
}

const Event kEvents[] = {{"dips", dips}, {"misaligned", misaligned}, {"fast", fast}};

class RealEvents : public SimLink, public ::testing::WithParamInterface<std::tuple<DataSet, int>> {};

double amplitudeOf(uint32_t xAD, uint32_t yAD) {
    return std::hypot(ze70::decodeAD(static_cast<uint16_t>(xAD)), ze70::decodeAD(static_cast<uint16_t>(yAD)));
}

TEST_P(RealEvents, AreKeptAndShown) {
    const auto [d, which] = GetParam();
    const Event& event = kEvents[which];
    const double recordSeconds = (d == DataSet::SignalStrength ? 14 : 10) * 11.0 / 38400.0;
    ze70sim::Config config = fastConfig();
    config.pacing = true;
    config.modelClock = [made = std::make_shared<std::atomic<long>>(0), recordSeconds] {
        return static_cast<double>(made->fetch_add(1)) * recordSeconds;
    };
    event.configure(config, recordSeconds);
    startIdentified(config);
    runLive(d, [&] { return link->ringState(d).writeIndex >= 600; });

    const int n = link->ringState(d).writeIndex;
    ASSERT_GE(n, 600);
    const RecordCounts counts = link->LineRecordCounts(d);
    EXPECT_EQ(counts.refused, 0) << event.name;
    EXPECT_EQ(counts.received, n) << event.name;

    // What the event leaves in the ring.
    double smallest = 1e9;
    double largestStep = 0.0;
    for (int i = 0; i < n; ++i) {
        const auto s = static_cast<std::size_t>(i);
        if (d == DataSet::EncoderSignal) {
            smallest = std::min(
                smallest, amplitudeOf(link->encoderSignalRing().xAD[s], link->encoderSignalRing().yAD[s]));
        } else if (d == DataSet::SignalStrength) {
            smallest = std::min(
                smallest, amplitudeOf(link->signalStrengthRing().xAD[s], link->signalStrengthRing().yAD[s]));
            if (i > 0) {
                largestStep = std::max(largestStep, std::abs(static_cast<double>(plausible::positionDistance(
                                                        link->signalStrengthRing().position[s - 1],
                                                        link->signalStrengthRing().position[s]))));
            }
        } else if (i > 0) {
            largestStep = std::max(largestStep, std::abs(static_cast<double>(plausible::positionDistance(
                                                    link->positionVelocityRing().position[s - 1],
                                                    link->positionVelocityRing().position[s]))));
        }
    }
    if (which == 0 && d != DataSet::PositionVelocity) {
        EXPECT_LT(smallest, 100.0) << "the dips are in the ring";
    }
    if (which == 2 && d != DataSet::EncoderSignal) {
        // 0.9 of the limit: about 0.9 * recordSeconds * limit periods a record.
        const double perRecord = 0.9 * plausible::kInterpolatorInputLimitHz * recordSeconds * 4096.0;
        EXPECT_GT(largestStep, 0.5 * perRecord) << "the fast motion is in the ring";
    }
}

INSTANTIATE_TEST_SUITE_P(EachStreamAndEvent, RealEvents,
                         ::testing::Combine(::testing::Values(DataSet::EncoderSignal, DataSet::SignalStrength,
                                                              DataSet::PositionVelocity),
                                            ::testing::Values(0, 1, 2)),
                         [](const auto& tested) {
                             const DataSet d = std::get<0>(tested.param);
                             const std::string stream = d == DataSet::EncoderSignal    ? "EncoderSignal"
                                                        : d == DataSet::SignalStrength ? "SignalStrength"
                                                                                       : "Position";
                             return stream + "_" + kEvents[std::get<1>(tested.param)].name;
                         });

} // namespace
} // namespace orvex::test
