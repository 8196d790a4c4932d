// The entry "comN" of the port map directory, a symbolic link to the simulator's pseudo-terminal.
#pragma once

#include <filesystem>
#include <string>

namespace ze70sim {

class PortMapLink {
public:
    PortMapLink() = default;
    ~PortMapLink() { remove(); }
    PortMapLink(const PortMapLink&) = delete;
    PortMapLink& operator=(const PortMapLink&) = delete;

    // $XDG_CONFIG_HOME/orvex/ports, or ~/.config/orvex/ports.
    static std::filesystem::path defaultDirectory();
    static std::filesystem::path entryPath(const std::filesystem::path& directory, int port);

    // Creates the directory when needed and points comN at `target`, replacing whatever entry was
    // there. Throws std::filesystem::filesystem_error.
    void publish(const std::filesystem::path& directory, int port, const std::string& target);
    // Removes the entry if it still points at our target (another simulator may have taken it over).
    void remove();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::string target_;
};

} // namespace ze70sim
