// What the port tests arrange: a fresh configuration folder with its port map, and a device held as
// another program holds it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace port_test {

// XDG_CONFIG_HOME points at a fresh folder for the object's life; the port map in it exists unless
// asked otherwise (then the library's fixed default applies).
class ConfigHome {
public:
    explicit ConfigHome(bool withPortMap = true);
    ~ConfigHome();
    ConfigHome(const ConfigHome&) = delete;
    ConfigHome& operator=(const ConfigHome&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path portMap() const { return path_ / "orvex" / "ports"; }
    // Makes the port map entry comN a link to `target`.
    void link(int port, const std::filesystem::path& target) const;

private:
    std::filesystem::path path_;
    std::optional<std::string> previous_;
};

// Holds a device as the library holds a port it opens (exclusive mode and a lock): another program
// with the port open.
class HeldDevice {
public:
    explicit HeldDevice(const std::string& device);
    ~HeldDevice();
    HeldDevice(const HeldDevice&) = delete;
    HeldDevice& operator=(const HeldDevice&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace port_test
