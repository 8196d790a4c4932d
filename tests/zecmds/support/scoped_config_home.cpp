/*
 * Points XDG_CONFIG_HOME at a fresh temporary folder for the object's lifetime, then restores the
 * former value, or its absence, and deletes the folder. publish() needs the port map folder, which
 * the constructor makes only on request.
 */
#include "support/scoped_config_home.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace zecmds_test {

ScopedConfigHome::ScopedConfigHome(bool withPortMap) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zecmds-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    root_ = pattern;
    if (withPortMap) {
        std::filesystem::create_directories(portMap());
    }
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
        previous_ = old;
    }
    ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
}

ScopedConfigHome::~ScopedConfigHome() {
    if (previous_) {
        ::setenv("XDG_CONFIG_HOME", previous_->c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void ScopedConfigHome::publish(int port, const std::string& device) const {
    std::filesystem::create_symlink(device, portMap() / ("com" + std::to_string(port)));
}

} // namespace zecmds_test
