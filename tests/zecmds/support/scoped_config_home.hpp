// A temporary XDG_CONFIG_HOME for one test, with the port map directory in it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zecmds_test {

class ScopedConfigHome {
public:
    // Creates the directory; with `withPortMap` also orvex/ports inside it.
    explicit ScopedConfigHome(bool withPortMap = true);
    ~ScopedConfigHome();
    ScopedConfigHome(const ScopedConfigHome&) = delete;
    ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;

    const std::filesystem::path& path() const { return root_; }
    std::filesystem::path portMap() const { return root_ / "orvex" / "ports"; }

    // Publishes `device` as COM `port` (a symbolic link "comN").
    void publish(int port, const std::string& device) const;

private:
    std::filesystem::path root_;
    std::optional<std::string> previous_;
};

} // namespace zecmds_test
