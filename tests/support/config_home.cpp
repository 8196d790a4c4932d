/*
 * Creates a uniquely named folder and swaps it into XDG_CONFIG_HOME, a variable the whole process
 * shares, so objects whose lives overlap must end in reverse order of creation.
 */
#include "support/config_home.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace orvex::test {

ConfigHome::ConfigHome(bool withPortMap) {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvex-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary configuration folder");
    }
    // mkdtemp replaces the X's in place, so the string names the real folder only after the call.
    path_ = pattern;
    if (withPortMap) {
        std::filesystem::create_directories(portMap());
    }
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
        previous_ = old;
    }
    ::setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
}

ConfigHome::~ConfigHome() {
    if (previous_) {
        ::setenv("XDG_CONFIG_HOME", previous_->c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
    // With an error code, a failed removal cannot throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void ConfigHome::link(int port, const std::filesystem::path& target) const {
    std::filesystem::create_symlink(target, portMap() / ("com" + std::to_string(port)));
}

} // namespace orvex::test
