/*
 * Builds a chain of simulator, line tap and link, each needing the one before, and takes it down
 * from the link end.
 */
#include "sim_tapped_link.h"

using namespace orvex::link;

namespace orvex::test {

void TappedLink::startTapped(ze70sim::Config config) {
    config.port = kPort;
    sim = std::make_unique<ze70sim::Simulator>(config);
    sim->start();
    tap = std::make_unique<LineTap>(kTapPort, sim->portPath());
    link = std::make_unique<ElectronicsLink>(kTapPort, window.side());
    link->SetPlotLengths(100, 100, 10.0f);
    QString found;
    auto type = ze70::ElectronicsType::ZE70c;
    // A failure here returns only from this function; a test must wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop too.
    ASSERT_TRUE(link->FindElectronics(found, type));
}

void TappedLink::TearDown() {
    ASSERT_NO_FATAL_FAILURE(stopAndWait());
    link.reset(); // the port closes before the line goes
    tap.reset();
    SimLink::TearDown();
}

} // namespace orvex::test
