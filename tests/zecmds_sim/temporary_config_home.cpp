/*
 * Makes a fresh directory, points the process environment at it, then puts the former value back
 * and deletes the directory, so two such objects must be nested, not overlapped.
 */
#include "temporary_config_home.hpp"

#include <cstdlib>
#include <stdexcept>

namespace zecmds_sim_test {

TemporaryConfigHome::TemporaryConfigHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zecmds-sim-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
    std::filesystem::create_directories(path_ / "orvex" / "ports");
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
        previous_ = old;
    }
    ::setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
}

TemporaryConfigHome::~TemporaryConfigHome() {
    if (previous_) {
        ::setenv("XDG_CONFIG_HOME", previous_->c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
    // The error_code overload keeps a failed deletion from throwing out of the destructor, which
    // would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace zecmds_sim_test
