// Why the library cannot open a COM port: the port resolved by the port map rules, then checked the
// way the library opens it (exists, a character device, may be opened, is a terminal, is not held by
// another program).
#pragma once

#include <cstdint>
#include <string>
#include <termios.h>

namespace zecmds::diagnosis {

enum class PortState {
    Usable,           // opens as a serial port: nothing keeps the library from it
    NotAssigned,      // no device stands behind the number (outside 1..256, or beyond the default's)
    NotInPortMap,     // the port map decides the ports and has no entry comN
    DeviceMissing,    // the default's device does not exist
    NotConnected,     // the entry leads to a device that is not there (an unplugged adapter)
    PermissionDenied, // the user may not open the device
    InUse,            // another program holds the port
    NotSerial,        // not a character device, or not a terminal
    NoHardware,       // the device node has no port behind it
    OpenFailed,       // any other refusal; `error` says which
};

struct PortDiagnosis {
    int port = 0;
    PortState state = PortState::NotAssigned;
    std::string device;  // where the port leads, as far as it resolves; empty when nowhere
    std::string portMap; // the port map directory when it decides the ports; empty for the default
    std::string group;   // for PermissionDenied: the device's group, when it is not root's
    int error = 0;       // the system's error number behind OpenFailed
};

// The system calls made on the device, replaceable so that tests can play refusals the test machine
// cannot produce (tests run as root, whom no permission stops and whom an exclusive port admits).
struct DeviceCalls {
    int (*open)(const char* path, int flags);
    int (*close)(int fd);
    int (*tcgetattr)(int fd, termios* attributes);
    int (*flock)(int fd, int operation);
};
const DeviceCalls& realDeviceCalls();

// Checks COM `port` as the library would open it. A usable port is opened and closed again.
PortDiagnosis diagnosePort(int port, const DeviceCalls& calls = realDeviceCalls());

// The port and where it leads, e.g. "COM3 (/dev/ttyUSB0)", or "COM3" when it leads nowhere.
std::string portLabel(int port, const std::string& device);

// One line saying what is wrong, e.g. "COM3 (/dev/ttyUSB0) is in use by another program".
std::string describe(const PortDiagnosis& diagnosis);

} // namespace zecmds::diagnosis
