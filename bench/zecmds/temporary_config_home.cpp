/*
 * Creates a uniquely named folder, points the process's environment at it, and deletes the whole
 * tree on destruction.
 */
#include "temporary_config_home.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace zecmds_bench {

TemporaryConfigHome::TemporaryConfigHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-zecmds-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    // mkdtemp has replaced the X's in pattern with the name it chose.
    path_ = pattern;
    std::filesystem::create_directories(path_ / "orvex" / "ports");
    ::setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
}

TemporaryConfigHome::~TemporaryConfigHome() {
    // With an error_code a failed removal cannot throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace zecmds_bench
