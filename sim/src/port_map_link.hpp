// The entry "comN" of the port map directory, published for the simulator's pseudo-terminal.
//
// The entry does not point at /dev/pts/N itself but at a name of the simulator's own,
// <directory>/.ze70sim/comN-<pid>-<serial>, which points at the pseudo-terminal, the way a by-id link
// names a USB adapter. When the line is unplugged only that name goes: the entry stays and points at
// nothing, as the entry of an unplugged adapter does. Pointing straight at /dev/pts/N would not do:
// the kernel hands a freed pseudo-terminal number to the next one opened, so a dangling entry would
// soon lead to somebody else's line.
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

    // Creates the directory when needed and makes comN lead to `device`, replacing whatever entry was
    // there. The simulator's own name stays the same for this object's life. Throws
    // std::filesystem::filesystem_error.
    void publish(const std::filesystem::path& directory, int port, const std::string& device);
    // The device has gone: its name is removed, the entry stays and points at nothing.
    void unplug();
    // Removes the simulator's name, and the entry if it still points at that name (another simulator
    // may have taken the entry over).
    void remove();
    const std::filesystem::path& path() const { return path_; }
    // The simulator's own name of the device, the entry's target.
    const std::filesystem::path& deviceName() const { return deviceName_; }

private:
    std::filesystem::path path_;
    std::filesystem::path deviceName_;
};

} // namespace ze70sim
