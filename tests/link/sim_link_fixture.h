// A link on a simulated ZE70 over a real pseudo-terminal, with the window side recorded.
#pragma once

#include "event_loop.h"
#include "fake_clock.h"
#include "link/electronics_link.h"
#include "link/measurement/measurement_book.h"
#include "recording_window.h"
#include "ze70sim/simulator.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace orvex::test {

class SimLink : public ::testing::Test {
protected:
    static constexpr int kPort = 7;

    // A fast simulator (no line pacing) at 38400 baud, ZE70c, optimal signal, scale still.
    static ze70sim::Config fastConfig();

    // Starts the simulator and creates the link (with `clock` when given), recording into `book`.
    void start(ze70sim::Config config, orvex::link::MillisecondClock* clock = nullptr);
    // start() and a successful identification.
    void startIdentified(ze70sim::Config config, orvex::link::MillisecondClock* clock = nullptr);

    // Starts `d` live and runs the event loop until `done` holds; then stops and waits for the end.
    void runLive(orvex::link::DataSet d, const std::function<bool()>& done);
    void stopAndWait();

    void TearDown() override;

    RecordingWindow window;
    orvex::link::MeasurementBook book;
    std::unique_ptr<ze70sim::Simulator> sim;
    std::unique_ptr<orvex::link::ElectronicsLink> link;
};

} // namespace orvex::test
