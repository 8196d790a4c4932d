// What a port gave when no supported electronics were found on it, and the most telling of many
// ports for the one line a search reports.
#pragma once

#include "port_diagnosis.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace zecmds::diagnosis {

// Electronics that answered the identification but are not supported: a controller version below
// 0x0200, or a version register of another family (read only once the controller was accepted).
struct UnsupportedElectronics {
    uint16_t controllerVersion = 0;
    std::optional<uint16_t> versionRegister;
};

// From most to least telling: what a technician should hear first when several ports failed.
enum class FindingKind {
    Unsupported,
    SpoiltReplies,
    PermissionDenied,
    InUse,
    NotSerial,
    NoAnswer,
    NotConnected,
    OpenFailed,
    NoHardware,
    Absent, // no port at that number: not worth a word unless no port exists at all
};

struct PortFinding {
    FindingKind kind = FindingKind::Absent;
    std::string text;
};

// What COM `port` gave: `opened` tells whether the library opened it, `unsupported` what answered
// there. An unopened port is diagnosed on the spot.
PortFinding findingFor(int port, bool opened, const std::optional<UnsupportedElectronics>& unsupported,
                       const DeviceCalls& calls = realDeviceCalls());
// The same, where `spoiltAtBaud` is the line speed at which electronics answered a sync but their
// replies did not arrive whole (none when nothing answered).
PortFinding findingFor(int port, bool opened, const std::optional<UnsupportedElectronics>& unsupported,
                       std::optional<int> spoiltAtBaud, const DeviceCalls& calls = realDeviceCalls());

// "ZE70x electronics found on COM3, version 0999 is not supported", or for an old controller
// "Electronics found on COM3, controller version 01FF is not supported".
std::string unsupportedText(int port, const UnsupportedElectronics& unsupported);
// "COM3 (/dev/ttyUSB0): no answer from the electronics at 38400 or 9600 baud".
std::string noAnswerText(int port);
// "COM3 (/dev/ttyUSB0): the electronics answer at 38400 baud, but their replies arrive spoilt or
// incomplete: check the cable and its connectors".
std::string spoiltRepliesText(int port, int baud);
// When no port exists at all: the port map with no entries, or none of the default's devices.
std::string noPortsText();

// The findings of one search over many ports; the reason is the most telling, the lowest port first
// among equals.
class SearchFindings {
public:
    void add(PortFinding finding);
    std::string reason() const;

private:
    std::optional<PortFinding> best_;
};

} // namespace zecmds::diagnosis
