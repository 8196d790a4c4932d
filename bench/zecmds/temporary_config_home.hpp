// A fresh XDG_CONFIG_HOME for the run, so the simulator's port map entry touches no real settings.
#pragma once

#include <filesystem>

namespace zecmds_bench {

class TemporaryConfigHome {
public:
    TemporaryConfigHome();
    ~TemporaryConfigHome();
    TemporaryConfigHome(const TemporaryConfigHome&) = delete;
    TemporaryConfigHome& operator=(const TemporaryConfigHome&) = delete;

private:
    std::filesystem::path path_;
};

} // namespace zecmds_bench
