// On Windows a port is found by its system name (\\.\COMn), not through a port map: publishing a
// device makes that name open the fake system's line of the same name for this test. The folder is
// still made, for tests that keep files in it.
#include "support/fake_com_system.hpp"
#include "support/scoped_config_home.hpp"

#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace zecmds_test {

ScopedConfigHome::ScopedConfigHome(bool withPortMap) {
    std::random_device random;
    root_ = std::filesystem::temp_directory_path() / ("zecmds-test-" + std::to_string(random()));
    if (!std::filesystem::create_directories(root_)) {
        throw std::runtime_error("cannot create " + root_.string());
    }
    if (withPortMap) {
        std::filesystem::create_directories(portMap());
    }
}

ScopedConfigHome::~ScopedConfigHome() {
    fakeComSystem().forgetNames();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void ScopedConfigHome::publish(int port, const std::string& device) const {
    fakeComSystem().publish("\\\\.\\COM" + std::to_string(port), device);
}

} // namespace zecmds_test
