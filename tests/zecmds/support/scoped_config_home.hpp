// The test's configuration folder, where a port is published. On Linux it is the shared temporary
// configuration folder, a port a link in its port map; the Windows build has its own on the fake
// system (windows/support/scoped_config_home.hpp, found first on that build's include path).
#pragma once

#include "support/config_home.h"

#include <string>

namespace zecmds_test {

class ScopedConfigHome : public orvex::test::ConfigHome {
public:
    using ConfigHome::ConfigHome;

    // Publishes `device` as COM `port` (a symbolic link "comN").
    void publish(int port, const std::string& device) const { link(port, device); }
};

} // namespace zecmds_test
