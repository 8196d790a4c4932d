/*
 * Joins a link to a running simulator and takes both down in order: the simulator starts before
 * the link is created, and at the end acquisition stops, the link goes, then the simulator.
 */
#include "sim_link_fixture.h"

using namespace orvex::link;

namespace orvex::test {

ze70sim::Config SimLink::fastConfig() {
    ze70sim::Config config;
    config.port = kPort;
    config.pacing = false;
    config.motion.kind = ze70sim::MotionKind::Still;
    config.motion.start = 10.25;
    return config;
}

void SimLink::start(ze70sim::Config config, MillisecondClock* clock) {
    // Overrides the caller's port so that both ends meet on kPort.
    config.port = kPort;
    sim = std::make_unique<ze70sim::Simulator>(config);
    sim->start();
    link = std::make_unique<ElectronicsLink>(kPort, window.side(), clock);
    link->SetMeasurementBook(&book);
    link->SetPlotLengths(100, 100, 10.0f);
}

void SimLink::startIdentified(ze70sim::Config config, MillisecondClock* clock) {
    start(std::move(config), clock);
    QString found;
    auto type = ze70::ElectronicsType::ZE70c;
    ASSERT_TRUE(link->FindElectronics(found, type));
}

void SimLink::runLive(DataSet d, const std::function<bool()>& done) {
    link->ControlAcquisition(d, ViewState::Live);
    ASSERT_TRUE(link->IsAcquiring());
    // Also ends when acquisition stops by itself, so a failed stream does not wait for `done`.
    ASSERT_TRUE(runUntil([&] { return done() || !link->IsAcquiring(); }));
    ASSERT_NO_FATAL_FAILURE(stopAndWait());
}

void SimLink::stopAndWait() {
    // The link is null when a test never called start().
    if (link) {
        link->RequestStop();
        ASSERT_TRUE(runUntil([&] { return !link->IsAcquiring(); }));
    }
}

void SimLink::TearDown() {
    ASSERT_NO_FATAL_FAILURE(stopAndWait());
    link.reset(); // closes the port
    if (sim) {
        sim->stop();
    }
    EXPECT_FALSE(window.offGuiThread);
}

} // namespace orvex::test
