/*
 * Finds out why a COM port will not open by walking the same path an open would take, and puts the
 * result into one line of text. diagnosePort goes from port number to map entry, link target,
 * device type and finally a trial open, and stops at the first step that fails. The order matters,
 * because each step relies on the one before and the first failure decides the state. Calls on the
 * device itself go through DeviceCalls, while the file system is queried directly. describe then
 * builds its sentence from the stored fields alone, without touching the device again.
 */
#include "port_diagnosis.hpp"

#include "port_map.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zecmds::diagnosis {

namespace fs = std::filesystem;

namespace {

constexpr int kLinkHops = 40; // as the kernel's limit of links followed in one path

// When exists is false, path is the place where the trail ended, which is still worth naming to
// the user.
struct Resolved {
    fs::path path;
    bool exists = false;
};

// Follows the links from `path` to what they lead to, or to the first link whose target is missing.
Resolved resolve(fs::path path) {
    for (int hop = 0; hop < kLinkHops; ++hop) {
        std::error_code error;
        // symlink_status looks at the link itself; a call that follows links would fail on a
        // broken chain without telling which link broke.
        const fs::file_status status = fs::symlink_status(path, error);
        if (error || !fs::exists(status)) {
            return {path.lexically_normal(), false};
        }
        if (!fs::is_symlink(status)) {
            const fs::path real = fs::canonical(path, error);
            return {error ? path.lexically_normal() : real, true};
        }
        const fs::path target = fs::read_symlink(path, error);
        if (error) {
            return {path.lexically_normal(), false};
        }
        // A relative target counts from the directory of the link: /map/com3 pointing to
        // ../dev/ttyUSB0 becomes /map/../dev/ttyUSB0, which later normalises to /dev/ttyUSB0.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return {path.lexically_normal(), false}; // a loop of links leads nowhere
}

// Empty when there is no group to recommend: root's, one without an entry, or a failed lookup.
// describe then falls back to general advice on access rights.
std::string groupName(gid_t gid) {
    if (gid == 0) {
        return {}; // root's group is no advice
    }
    group entry{};
    group* found = nullptr;
    std::vector<char> buffer(4096);
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return {};
    }
    return found->gr_name;
}

// Groups the error numbers of open and stat by what the user can do about them. Anything not
// listed becomes OpenFailed, for which describe prints the system's own message.
PortState stateOfOpenError(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return PortState::PermissionDenied;
    case EBUSY: // another open holds the port exclusively
        return PortState::InUse;
    case ENXIO:
    case ENODEV:
    case EIO:
        return PortState::NoHardware;
    case ENOENT:
        return PortState::NotConnected; // gone between the look and the open
    case EISDIR:
    case ENOTTY:
        return PortState::NotSerial;
    default:
        return PortState::OpenFailed;
    }
}

// Opens the device as the library does and checks that it is a terminal nobody holds.
void checkOpening(PortDiagnosis& d, const fs::path& device, const DeviceCalls& calls) {
    // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the port
    // from becoming this process's controlling terminal.
    const int fd = calls.open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // errno is saved at once, before another call can overwrite it.
        d.error = errno;
        d.state = stateOfOpenError(d.error);
        return;
    }
    termios attributes{};
    // Reading the terminal attributes changes nothing on the port, and it fails on character
    // devices that are not terminals, such as /dev/null.
    if (calls.tcgetattr(fd, &attributes) != 0) {
        d.error = errno;
        d.state = d.error == EIO ? PortState::NoHardware : PortState::NotSerial;
    } else if (calls.flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // The library locks the ports it opens: a lock held elsewhere is another program's open port.
        d.error = errno;
        // With LOCK_NB a lock held elsewhere returns EWOULDBLOCK instead of waiting; other lock
        // errors say nothing about a second program.
        d.state = d.error == EWOULDBLOCK ? PortState::InUse : PortState::OpenFailed;
    } else {
        d.state = PortState::Usable;
    }
    calls.close(fd); // also drops the lock just taken
}

std::string entryName(int port) {
    return "com" + std::to_string(port);
}

} // namespace

const DeviceCalls& realDeviceCalls() {
    static const DeviceCalls calls{
        [](const char* path, int flags) { return ::open(path, flags); },
        [](int fd) { return ::close(fd); },
        [](int fd, termios* attributes) { return ::tcgetattr(fd, attributes); },
        [](int fd, int operation) { return ::flock(fd, operation); },
    };
    return calls;
}

// Fills in the result as it goes, so an early return still carries what was learned so far, such
// as the device behind a missing adapter.
PortDiagnosis diagnosePort(int port, const DeviceCalls& calls) {
    PortDiagnosis d;
    d.port = port;
    const std::optional<std::string> entry = devicePathForPort(port);
    if (!entry) {
        d.state = PortState::NotAssigned;
        return d;
    }
    if (const auto directory = portMapDirectory()) {
        std::error_code error;
        // The map counts only if its directory exists. Otherwise portMap stays empty, and the
        // tests below and in describe take that to mean the default devices.
        if (fs::is_directory(*directory, error)) {
            d.portMap = *directory;
        }
    }
    std::error_code error;
    // Looks at the entry without following it, so a com3 link to an unplugged adapter passes here
    // and ends as NotConnected rather than NotInPortMap.
    if (!fs::exists(fs::symlink_status(*entry, error))) {
        d.state = d.portMap.empty() ? PortState::DeviceMissing : PortState::NotInPortMap;
        d.device = d.portMap.empty() ? *entry : std::string{};
        return d;
    }
    const Resolved resolved = resolve(*entry);
    d.device = resolved.path.string();
    if (!resolved.exists) {
        d.state = PortState::NotConnected;
        return d;
    }
    struct stat status {};
    // stat follows the links, so the type and group checked below are those of the device and not
    // of the map entry.
    if (::stat(entry->c_str(), &status) != 0) {
        d.error = errno;
        d.state = stateOfOpenError(d.error);
        return d;
    }
    // Checked before the trial open, so that ordinary files and directories are never opened.
    if (!S_ISCHR(status.st_mode)) {
        d.state = PortState::NotSerial;
        return d;
    }
    checkOpening(d, *entry, calls);
    // Only a refused permission needs the group, so the lookup is left out for the other states.
    if (d.state == PortState::PermissionDenied) {
        d.group = groupName(status.st_gid);
    }
    return d;
}

std::string portLabel(int port, const std::string& device) {
    std::string label = "COM" + std::to_string(port);
    if (!device.empty()) {
        label += " (" + device + ")";
    }
    return label;
}

// The switch has no default label, which lets a compiler warn when a new PortState lacks its
// sentence.
std::string describe(const PortDiagnosis& d) {
    const std::string com = "COM" + std::to_string(d.port);
    const std::string label = portLabel(d.port, d.device);
    switch (d.state) {
    case PortState::Usable:
        return label + " opens as a serial port";
    case PortState::NotAssigned:
        if (d.port < 1 || d.port > 256) {
            return com + " is not a port number (1 to 256)";
        }
        return com + " has no device: without a port map only COM1 to COM96 are ports";
    case PortState::NotInPortMap:
        return com + " is not in the port map: " + d.portMap + " has no entry " + entryName(d.port);
    case PortState::DeviceMissing:
        return label + " does not exist";
    case PortState::NotConnected:
        if (d.portMap.empty()) {
            return label + " is not connected \u2014 the device is not there";
        }
        return label + " is not connected \u2014 the port map entry " + entryName(d.port) +
               " leads to a device that is not there";
    case PortState::PermissionDenied:
        if (d.group.empty()) {
            return label + ": permission denied \u2014 your user needs read and write access to the device";
        }
        return label + ": permission denied \u2014 add your user to the " + d.group +
               " group and log in again";
    case PortState::InUse:
        return label + " is in use by another program";
    case PortState::NotSerial:
        return label + " is not a serial port";
    case PortState::NoHardware:
        return label + " has no serial port hardware behind it";
    case PortState::OpenFailed:
        // Every path that sets OpenFailed stores the error number first, so strerror has a real
        // error to name.
        return label + " cannot be opened: " + std::strerror(d.error);
    }
    return label;
}

} // namespace zecmds::diagnosis
