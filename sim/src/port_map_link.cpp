#include "port_map_link.hpp"

#include <atomic>
#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace ze70sim {

namespace fs = std::filesystem;

fs::path PortMapLink::defaultDirectory() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    fs::path base;
    if (xdg != nullptr && *xdg != '\0') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = fs::path(home != nullptr ? home : ".") / ".config";
    }
    return base / "orvex" / "ports";
}

fs::path PortMapLink::entryPath(const fs::path& directory, int port) {
    return directory / ("com" + std::to_string(port));
}

void PortMapLink::publish(const fs::path& directory, int port, const std::string& target) {
    remove();
    fs::create_directories(directory);
    const fs::path entry = entryPath(directory, port);
    // Make the link under a private name, then rename it over the entry: a reader never sees it missing.
    static std::atomic<unsigned> serial{0};
    const fs::path temporary = directory / (".com" + std::to_string(port) + "." + std::to_string(::getpid()) +
                                            "." + std::to_string(serial++));
    std::error_code ignored;
    fs::remove(temporary, ignored);
    fs::create_symlink(target, temporary);
    fs::rename(temporary, entry);
    path_ = entry;
    target_ = target;
}

void PortMapLink::remove() {
    if (path_.empty()) {
        return;
    }
    std::error_code error;
    const fs::path current = fs::read_symlink(path_, error);
    if (!error && current == fs::path(target_)) {
        fs::remove(path_, error);
    }
    path_.clear();
    target_.clear();
}

} // namespace ze70sim
