// Measurements from the link against the simulator: each live acquisition begins one of its kind that
// holds every record the ring got, with the electronics and the settings it was taken with, and ends
// with the acquisition; a failed stream ends it as lost; a found connection, a settings write or a
// reset begins a new session.
#include "link/measurement/link_measurements.h"
#include "sim_link_fixture.h"
#include "ze70_registers.hpp"

#include <cmath>

using namespace orvex::link;

namespace orvex::test {
namespace {

class Measurements : public SimLink, public ::testing::WithParamInterface<DataSet> {
protected:
    static ze70sim::Config moving() {
        ze70sim::Config config = fastConfig();
        config.motion.kind = ze70sim::MotionKind::Constant;
        config.motion.velocity = 3.0;
        return config;
    }
};

// Record i of the measurement holds the values of ring slot i (the ring has not wrapped), and its time
// follows the ring's intervals.
void expectRingInMeasurement(ElectronicsLink& link, const Measurement& m, DataSet d) {
    const int n = link.ringState(d).writeIndex;
    ASSERT_EQ(m.recordCount(), static_cast<std::size_t>(n));
    double t = 0.0;
    double previous = 0.0;
    for (int i = 0; i < n; ++i) {
        const auto s = static_cast<std::size_t>(i);
        double recorded = 0.0;
        switch (d) {
        case DataSet::SetupStatus:
            EXPECT_EQ(m.status()[s].position, link.setupStatusRing().position[s]);
            EXPECT_EQ(m.status()[s].status, link.setupStatusRing().status[s]);
            t += static_cast<double>(link.setupStatusRing().interval[s]);
            recorded = m.status()[s].t;
            break;
        case DataSet::EncoderSignal:
            EXPECT_EQ(m.encoder()[s].xAD, link.encoderSignalRing().xAD[s]);
            EXPECT_EQ(m.encoder()[s].angle, link.encoderSignalRing().angle[s]);
            EXPECT_EQ(m.encoder()[s].mag, link.encoderSignalRing().mag[s]);
            t += static_cast<double>(link.encoderSignalRing().interval[s]);
            recorded = m.encoder()[s].t;
            break;
        case DataSet::SignalStrength:
            EXPECT_EQ(m.strength()[s].position, link.signalStrengthRing().position[s]);
            EXPECT_EQ(m.strength()[s].yAD, link.signalStrengthRing().yAD[s]);
            t += static_cast<double>(link.signalStrengthRing().interval[s]);
            recorded = m.strength()[s].t;
            break;
        case DataSet::PositionVelocity:
            EXPECT_EQ(m.position()[s].position, link.positionVelocityRing().position[s]);
            EXPECT_FLOAT_EQ(m.position()[s].velocity, link.positionVelocityRing().velocity[s]);
            t += static_cast<double>(link.positionVelocityRing().interval[s]);
            recorded = m.position()[s].t;
            break;
        }
        // The ring sums single-precision intervals; a millisecond covers the clock's step.
        EXPECT_NEAR(recorded, t, 0.002 + 1e-6 * t) << i;
        EXPECT_GE(recorded, previous) << i;
        previous = recorded;
    }
}

TEST_P(Measurements, EachLiveAcquisitionIsAMeasurementOfEveryRecordItKept) {
    const DataSet d = GetParam();
    startIdentified(moving());
    link->SetMeasurementSettings(QStringLiteral("um"), 0.0048828125, QStringLiteral("20 um"));
    const int wanted = d == DataSet::SetupStatus ? 20 : 300;
    runLive(d, [&] { return link->ringState(d).writeIndex >= wanted; });

    const auto m = book.current(d);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->kind(), d);
    EXPECT_EQ(m->endReason(), MeasurementEnd::Stopped);
    const MeasurementOrigin& o = m->origin();
    EXPECT_TRUE(o.live);
    EXPECT_EQ(o.source, QStringLiteral("COM%1").arg(kPort));
    EXPECT_EQ(o.session, book.session());
    EXPECT_EQ(o.electronics, QStringLiteral("ZE70c"));
    EXPECT_EQ(o.interpolation, link->InterpolationCode() + 1);
    EXPECT_EQ(o.frequencyCode, ze70::frequencyCodeOf(static_cast<uint16_t>(link->FrequencyRegister())));
    EXPECT_EQ(o.lineBaud, 38400);
    EXPECT_EQ(o.units, QStringLiteral("um"));
    EXPECT_DOUBLE_EQ(o.unitsPerCount, 0.0048828125);
    EXPECT_EQ(o.grating, QStringLiteral("20 um"));
    EXPECT_DOUBLE_EQ(m->expectedRecordsPerSecond(), expectedRecordsPerSecond(d, 38400));
    EXPECT_EQ(m->refusedRecords.load(), 0);
    ASSERT_NO_FATAL_FAILURE(expectRingInMeasurement(*link, *m, d));

    // The next acquisition is a measurement of its own: nothing from before its start.
    const std::size_t first = m->recordCount();
    runLive(d, [&] { return book.current(d) != m && book.current(d)->recordCount() >= 5; });
    ASSERT_NE(book.current(d), m);
    EXPECT_EQ(m->recordCount(), first);
    EXPECT_LT(book.current(d)->recordCount(), static_cast<std::size_t>(link->ringState(d).writeIndex));
}

INSTANTIATE_TEST_SUITE_P(EachDataSet, Measurements,
                         ::testing::Values(DataSet::SetupStatus, DataSet::EncoderSignal,
                                           DataSet::SignalStrength, DataSet::PositionVelocity),
                         [](const auto& tested) {
                             switch (tested.param) {
                             case DataSet::SetupStatus:
                                 return std::string("SetupStatus");
                             case DataSet::EncoderSignal:
                                 return std::string("EncoderSignal");
                             case DataSet::SignalStrength:
                                 return std::string("SignalStrength");
                             default:
                                 return std::string("Position");
                             }
                         });

TEST_F(SimLink, AStreamThatFailsEndsItsMeasurementAsLost) {
    startIdentified(fastConfig());
    window.onSample = [&] {
        if (window.encoderBatches.size() == 3) {
            sim->setDropProbability(1.0); // the line falls silent
        }
    };
    link->ControlAcquisition(DataSet::EncoderSignal, ViewState::Live);
    ASSERT_TRUE(runUntil([&] { return !link->IsAcquiring(); }));
    ASSERT_EQ(window.communicationErrors, 1);
    const auto m = book.current(DataSet::EncoderSignal);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->endReason(), MeasurementEnd::ConnectionLost);
    EXPECT_GE(m->recordCount(), 15u);
    sim->setDropProbability(0.0);
    link->EndStreaming();
}

// A connection found, a setting written or the position reset: what is measured afterwards belongs to
// another session, and a measurement still running ends with the reason.
TEST_F(SimLink, ConnectionsSettingsAndResetsBeginANewSession) {
    startIdentified(fastConfig());
    struct Case {
        const char* what;
        std::function<void()> act;
        MeasurementEnd end;
    };
    const Case cases[] = {
        {"interpolation", [&] { link->WriteInterpolationCode(1023); }, MeasurementEnd::SettingsChanged},
        {"output frequency", [&] { link->WriteFrequencyCode(3); }, MeasurementEnd::SettingsChanged},
        {"engineering write", [&] { link->WriteRegisterWord(0x820000); }, MeasurementEnd::SettingsChanged},
        {"zero the counter", [&] { link->ZeroPositionCounter(); }, MeasurementEnd::Reset},
        {"reset the position", [&] { link->ReadPositionReference(); }, MeasurementEnd::Reset},
        {"software reset", [&] { link->SoftwareReset(); }, MeasurementEnd::Reset},
        {"found again",
         [&] {
             QString found;
             ze70::ElectronicsType type{};
             EXPECT_TRUE(link->FindElectronics(found, type));
         },
         MeasurementEnd::Reconnected},
    };
    for (const Case& c : cases) {
        const auto running = book.begin(DataSet::SignalStrength, {}, 0.0);
        const int session = book.session();
        c.act();
        EXPECT_EQ(running->endReason(), c.end) << c.what;
        EXPECT_EQ(book.session(), session + 1) << c.what;
    }
}

} // namespace
} // namespace orvex::test
