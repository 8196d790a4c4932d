#include "port_map_link.hpp"

#include <atomic>
#include <orvex/config_home.hpp>
#include <system_error>
#include <unistd.h>

namespace ze70sim {

namespace fs = std::filesystem;

namespace {

constexpr const char* kOwnNames = ".ze70sim";

std::atomic<unsigned> serial{0};

// Makes `link` point at `target` at once: the new link is made under a private name and renamed over
// the old one, so a reader never finds it missing.
void replaceSymlink(const fs::path& link, const fs::path& target) {
    const fs::path temporary =
        link.parent_path() /
        ("." + link.filename().string() + "." + std::to_string(::getpid()) + "." + std::to_string(serial++));
    std::error_code ignored;
    fs::remove(temporary, ignored);
    fs::create_symlink(target, temporary);
    fs::rename(temporary, link);
}

} // namespace

fs::path PortMapLink::defaultDirectory() {
    // Where the library looks for it; without HOME, beside the current directory.
    return orvex::configHome().value_or(fs::path(".") / ".config") / "orvex" / "ports";
}

fs::path PortMapLink::entryPath(const fs::path& directory, int port) {
    return directory / ("com" + std::to_string(port));
}

void PortMapLink::publish(const fs::path& directory, int port, const std::string& device) {
    const fs::path entry = entryPath(directory, port);
    if (deviceName_.empty() || path_ != entry) {
        remove();
        deviceName_ = fs::absolute(directory) / kOwnNames /
                      ("com" + std::to_string(port) + "-" + std::to_string(::getpid()) + "-" +
                       std::to_string(serial++));
    }
    fs::create_directories(deviceName_.parent_path());
    replaceSymlink(deviceName_, device);
    path_ = entry;
    replaceSymlink(entry, deviceName_);
}

void PortMapLink::unplug() {
    std::error_code ignored;
    if (!deviceName_.empty()) {
        fs::remove(deviceName_, ignored);
    }
}

void PortMapLink::remove() {
    std::error_code error;
    if (!path_.empty()) {
        const fs::path current = fs::read_symlink(path_, error);
        if (!error && current == deviceName_) {
            fs::remove(path_, error);
        }
    }
    if (!deviceName_.empty()) {
        fs::remove(deviceName_, error);
        fs::remove(deviceName_.parent_path(), error); // only when no other simulator's name is left
    }
    path_.clear();
    deviceName_.clear();
}

} // namespace ze70sim
