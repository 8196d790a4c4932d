// A fresh configuration folder for a test: XDG_CONFIG_HOME, where the program keeps its settings and
// the port map, points at a new folder for the object's life and back at what it was afterwards, so
// no test reaches the user's own settings or ports. The folder goes with the object.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orvex::test {

class ConfigHome {
public:
    // The port map folder (orvex/ports) exists from the start unless asked otherwise; without it the
    // library's fixed default applies, and the simulator makes it when it publishes its port.
    explicit ConfigHome(bool withPortMap = true);
    ~ConfigHome();
    ConfigHome(const ConfigHome&) = delete;
    ConfigHome& operator=(const ConfigHome&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path portMap() const { return path_ / "orvex" / "ports"; }
    // Makes the port map entry comN a link to `target`: the port as the port map publishes it.
    void link(int port, const std::filesystem::path& target) const;

private:
    std::filesystem::path path_;
    std::optional<std::string> previous_;
};

} // namespace orvex::test
