/*
 * Turns the outcome of a probe into a kind, used for ranking, and a line of text for the user.
 * findingFor decides from what the caller observed, and calls diagnosePort only for a port that
 * was not opened. SearchFindings then keeps the single most telling finding of a search over many
 * ports. The ranking rests on the declaration order of FindingKind, so moving an enumerator
 * changes which reason is reported.
 */
#include "port_finding.hpp"

#include "port_map.hpp"
#include "ze70_registers.hpp"

#include <cstdio>
#include <filesystem>

namespace zecmds::diagnosis {

namespace {

// Four digits with leading zeros, so 0x1FF reads 01FF. The mask keeps the result to four
// characters, well inside the buffer.
std::string hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFFu);
    return text;
}

// Three states become Absent because each means there is no port at that number;
// SearchFindings::reason gives such findings no line of their own.
FindingKind kindOf(PortState state) {
    switch (state) {
    case PortState::PermissionDenied:
        return FindingKind::PermissionDenied;
    case PortState::InUse:
        return FindingKind::InUse;
    case PortState::NotSerial:
        return FindingKind::NotSerial;
    case PortState::NotConnected:
        return FindingKind::NotConnected;
    case PortState::NoHardware:
        return FindingKind::NoHardware;
    case PortState::Usable: // the library failed where this open succeeded: say what the system said
    case PortState::OpenFailed:
        return FindingKind::OpenFailed;
    case PortState::NotAssigned:
    case PortState::NotInPortMap:
    case PortState::DeviceMissing:
        return FindingKind::Absent;
    }
    return FindingKind::OpenFailed;
}

// Where COM `port` leads, for a port the library opened.
std::string deviceOf(int port) {
    const auto entry = devicePathForPort(port);
    if (!entry) {
        return {};
    }
    std::error_code error;
    const auto real = std::filesystem::canonical(*entry, error);
    // If the links cannot be resolved, the unresolved entry is still shown instead of nothing.
    return error ? *entry : real.string();
}

} // namespace

std::string unsupportedText(int port, const UnsupportedElectronics& unsupported) {
    const std::string com = "COM" + std::to_string(port);
    if (!unsupported.versionRegister) {
        return "Electronics found on " + com + ", controller version " + hex4(unsupported.controllerVersion) +
               " is not supported";
    }
    // The type name comes from the low byte alone, so it is available for other families too: 0999
    // has 99, not below 20, and is called ZE70x, although its family digit is 9 and not 4.
    const uint16_t version = *unsupported.versionRegister;
    return std::string{ze70::typeName(ze70::typeOfVersion(version))} + " electronics found on " + com +
           ", version " + hex4(version) + " is not supported";
}

std::string noAnswerText(int port) {
    return portLabel(port, deviceOf(port)) + ": no answer from the electronics at 38400 or 9600 baud";
}

std::string spoiltRepliesText(int port, int baud) {
    return portLabel(port, deviceOf(port)) + ": the electronics answer at " + std::to_string(baud) +
           " baud, but their replies arrive spoilt or incomplete: check the cable and its connectors";
}

std::string noPortsText() {
    // The same directory test as in diagnosePort, so both agree on whether the map or the default
    // devices apply.
    if (const auto directory = portMapDirectory()) {
        std::error_code error;
        if (std::filesystem::is_directory(*directory, error)) {
            return "No COM ports: the port map " + *directory + " has no entries";
        }
    }
    return "No COM ports: none of /dev/ttyS0\u201331, /dev/ttyUSB0\u201331 and /dev/ttyACM0\u201331 exists";
}

PortFinding findingFor(int port, bool opened, const std::optional<UnsupportedElectronics>& unsupported,
                       const DeviceCalls& calls) {
    return findingFor(port, opened, unsupported, std::nullopt, calls);
}

PortFinding findingFor(int port, bool opened, const std::optional<UnsupportedElectronics>& unsupported,
                       std::optional<int> spoiltAtBaud, const DeviceCalls& calls) {
    // The order of these tests is the priority: an identified but unsupported unit outweighs
    // spoilt replies, and those outweigh silence.
    if (unsupported) {
        return {FindingKind::Unsupported, unsupportedText(port, *unsupported)};
    }
    if (opened && spoiltAtBaud) {
        // Not "no answer": the technician should look at the line, not at the power.
        return {FindingKind::SpoiltReplies, spoiltRepliesText(port, *spoiltAtBaud)};
    }
    if (opened) {
        return {FindingKind::NoAnswer, noAnswerText(port)};
    }
    // Reached only for an unopened port. The diagnosis opens the device for a moment, so it
    // reports the state now, which may have changed since the library's attempt.
    const PortDiagnosis diagnosis = diagnosePort(port, calls);
    return {kindOf(diagnosis.state), describe(diagnosis)};
}

void SearchFindings::add(PortFinding finding) {
    // A smaller kind is more telling. The strict comparison keeps the earlier of two equals, so
    // ports must be added in ascending order for the lowest to win: InUse on COM3 stays when COM5
    // is InUse too, but gives way to PermissionDenied.
    if (!best_ || finding.kind < best_->kind) {
        best_ = std::move(finding);
    }
}

std::string SearchFindings::reason() const {
    // Absent ranks last, so having it as the best means that no added port existed; an empty
    // search is worded the same way.
    if (!best_ || best_->kind == FindingKind::Absent) {
        return noPortsText();
    }
    return best_->text;
}

} // namespace zecmds::diagnosis
