// A temporary folder for one test, with the port map directory in it, where a port is published
// on the fake system (scoped_config_home_on_fake_system.cpp). It stands in for the Linux build's
// support/scoped_config_home.hpp: this folder comes first on the include path of the Windows tests.
#pragma once

#include <filesystem>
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

    // Publishes `device` as COM `port`: its system name \\.\COMn opens that line of the fake system.
    void publish(int port, const std::string& device) const;

private:
    std::filesystem::path root_;
};

} // namespace zecmds_test
