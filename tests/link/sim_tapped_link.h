// A link identified on the simulated electronics through a line tap, so that a test can change what
// passes on the line (see sim_line_tap.h).
#pragma once

#include "sim_line_tap.h"
#include "sim_link_fixture.h"

#include <memory>

namespace orvex::test {

class TappedLink : public SimLink {
protected:
    static constexpr int kTapPort = kPort + 1;

    // The simulator on kPort, the tap on kTapPort, and the link identified through the tap.
    void startTapped(ze70sim::Config config);
    void TearDown() override;

    std::unique_ptr<LineTap> tap;
};

} // namespace orvex::test
