// zeprobe: identifies ZE70 electronics on one COM port through the command library and prints what
// it found, or why nothing was found. A field diagnostic and the demo's first step before the program
// starts.
#include "port_finding.hpp"
#include "ze70_registers.hpp"
#include "zecmds.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

namespace diagnosis = zecmds::diagnosis;

// Exit statuses.
constexpr int kFound = 0;
constexpr int kHelpShown = 0;
constexpr int kNotFound = 1;
constexpr int kUsage = 2;
constexpr int kReadFailed = 3;

// main compares this with the controller version after masking off its low byte, so 01FF becomes
// 0100 and is refused, while 0200 and 02FF both pass.
constexpr int32_t kMinimumControllerVersion = 0x0200;

// One identification attempt. The read time-out goes with the speed: the same reply takes four
// times as long to arrive at 9600 baud as at 38400.
struct Rate {
    int32_t baud;
    int32_t timeoutMs;
};

// Bytes still waiting are dropped first, so that a late reply to an earlier request isn't taken
// for the answer. Only a result of 1 counts as success here, whereas OpenPort and ConfigPort are
// tested against 0.
bool syncLink(int32_t port) {
    ClearRxBuffer(port);
    return DoSynchronize(port) == 1;
}

// A register read after a sync; none when either fails.
std::optional<uint16_t> readRegister(int32_t port, uint8_t registerByte) {
    uint16_t value = 0;
    // The || stops at a failed sync, so no read request goes out on a link that did not answer.
    // The register byte travels in bits 16 to 23: register 03 is sent as 0x00030000.
    if (!syncLink(port) || ReadRegisterZE70(port, ze70::registerWord(registerByte), &value) < 0) {
        return std::nullopt;
    }
    return value;
}

// The caller picks the stream: stdout for help that was asked for, stderr for a wrong command
// line.
void printUsage(std::FILE* to, const char* self) {
    std::fprintf(to,
                 "usage: %s --port N\n"
                 "Identifies ZE70 electronics on COM N (38400 baud, then 9600) and prints the type,\n"
                 "versions, interpolation and output frequency code, or why none were found.\n"
                 "Exit status: 0 found and read, 1 not found (the reason is printed), 2 usage,\n"
                 "3 found but a later read failed.\n",
                 self);
}

int usage(const char* self) {
    printUsage(stderr, self);
    return kUsage;
}

// The COM port number of a --port argument; none unless the whole text is a number from 1 to 256 (a
// mistyped "3x" must not probe COM3).
std::optional<int32_t> portNumber(const char* text) {
    int32_t port = 0;
    const char* end = text + std::strlen(text);
    // from_chars skips no blanks and reports overflow as an error. For "3x" it yields 3 but stops
    // at the x, which the test of stop against end rejects; empty text fails with an error.
    const auto [stop, error] = std::from_chars(text, end, port);
    if (error != std::errc() || stop != end || port < 1 || port > 256) {
        return std::nullopt;
    }
    return port;
}

// Prints what the identified electronics hold; false when a read fails (the failure is printed).
bool printSettings(int32_t port, int32_t baud, int32_t controller, uint16_t version) {
    // typeName returns a string_view, which promises no terminating null, so it is copied into a
    // string before printf reads it with %s.
    const std::string name{ze70::typeName(ze70::typeOfVersion(version))};
    std::printf("%s electronics found on COM%d at %d baud\n", name.c_str(), port, baud);
    std::printf("  controller version %04X, version register %04X\n", static_cast<unsigned>(controller),
                version);
    // Each setting is read after a sync of its own. The identification lines above are already
    // printed by now, so a failure here adds its reason below them.
    const auto interpolation = readRegister(port, ze70::reg::InterpDepth);
    if (!interpolation) {
        std::printf("COM%d: reading the interpolation (register 03) failed: no valid answer\n", port);
        return false;
    }
    const auto frequency = readRegister(port, ze70::reg::StateFreq);
    if (!frequency) {
        std::printf("COM%d: reading the output frequency (register 02) failed: no valid answer\n", port);
        return false;
    }
    // The register holds the interpolation less one in its upper twelve bits: 0x3FF0 gives code
    // 1023 and prints 1024. The frequency is printed as the bare code.
    std::printf("  interpolation %d, output frequency code %d\n",
                ze70::interpolationCodeOf(*interpolation) + 1, ze70::frequencyCodeOf(*frequency));
    return true;
}

} // namespace

// Parses the arguments, opens the port, then tries each rate until electronics of the supported
// family identify themselves. Every failed step moves on to the next rate, and only when both are
// used up is a finding printed.
int main(int argc, char** argv) {
    std::optional<int32_t> chosen;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            printUsage(stdout, argv[0]); // asked for: not a usage error
            return kHelpShown;
        }
        // A --port without a value after it falls through to the usage error. When the option is
        // repeated, the last number counts.
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            chosen = portNumber(argv[++i]);
            if (!chosen) {
                return usage(argv[0]);
            }
        } else {
            return usage(argv[0]);
        }
    }
    if (!chosen) {
        return usage(argv[0]);
    }
    const int32_t port = *chosen;
    if (OpenPort(port) != 0) {
        // With opened false, findingFor examines the device itself to learn why the open was
        // refused.
        std::printf("%s\n", diagnosis::findingFor(port, false, std::nullopt).text.c_str());
        return kNotFound;
    }
    // Declared outside the loop so that unsupported electronics met at 38400 baud are still
    // reported when 9600 baud brings no answer.
    std::optional<diagnosis::UnsupportedElectronics> unsupported;
    for (const Rate rate : {Rate{38400, 100}, Rate{9600, 200}}) {
        if (ConfigPort(port, rate.timeoutMs, rate.baud) != 0) {
            continue;
        }
        EndAsync(port, 10);
        ClearRxBuffer(port);
        if (!syncLink(port)) {
            continue;
        }
        const int32_t controller = ReadMSPVersion(port);
        if (controller < 0) {
            continue;
        }
        // The version register is read only once the controller version is accepted, so an old
        // controller is recorded without one.
        if ((controller & 0xFF00) < kMinimumControllerVersion) {
            unsupported = diagnosis::UnsupportedElectronics{static_cast<uint16_t>(controller), std::nullopt};
            continue;
        }
        const auto version = readRegister(port, ze70::reg::Version);
        if (!version) {
            continue;
        }
        if (!ze70::isZE70Family(*version)) {
            unsupported = diagnosis::UnsupportedElectronics{static_cast<uint16_t>(controller), *version};
            continue;
        }
        const bool read = printSettings(port, rate.baud, controller, *version);
        // The port is closed whether or not the settings could be read; only the exit status
        // differs.
        ClosePort(port);
        return read ? kFound : kReadFailed;
    }
    ClosePort(port);
    std::printf("%s\n", diagnosis::findingFor(port, true, unsupported).text.c_str());
    return kNotFound;
}
