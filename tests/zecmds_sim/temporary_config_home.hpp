// Points XDG_CONFIG_HOME at a fresh directory (port map included) for the object's lifetime.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zecmds_sim_test {

class TemporaryConfigHome {
public:
    TemporaryConfigHome();
    ~TemporaryConfigHome();
    TemporaryConfigHome(const TemporaryConfigHome&) = delete;
    TemporaryConfigHome& operator=(const TemporaryConfigHome&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::optional<std::string> previous_;
};

} // namespace zecmds_sim_test
