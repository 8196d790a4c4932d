// zeprobe: identifies ZE70 electronics on one COM port through the command library and prints what
// it found. A field diagnostic and the demo's first step before the program starts.
#include "ze70_registers.hpp"
#include "zecmds.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Rate {
    int32_t baud;
    int32_t timeoutMs;
};

bool syncLink(int32_t port) {
    ClearRxBuffer(port);
    return DoSynchronize(port) == 1;
}

int usage(const char* self) {
    std::fprintf(stderr,
                 "usage: %s --port N\n"
                 "Identifies ZE70 electronics on COM N (38400 baud, then 9600) and prints the type,\n"
                 "versions, interpolation and output frequency code.\n",
                 self);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int32_t port = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            port = static_cast<int32_t>(std::strtol(argv[++i], nullptr, 10));
        } else {
            return usage(argv[0]);
        }
    }
    if (port < 1 || port > 256) {
        return usage(argv[0]);
    }
    if (OpenPort(port) != 0) {
        std::printf("COM%d: cannot open the port (missing or in use)\n", port);
        return 1;
    }
    for (const Rate rate : {Rate{38400, 100}, Rate{9600, 200}}) {
        if (ConfigPort(port, rate.timeoutMs, rate.baud) != 0) {
            continue;
        }
        EndAsync(port, 10);
        ClearRxBuffer(port);
        if (!syncLink(port)) {
            std::printf("COM%d at %d baud: no answer to sync\n", port, rate.baud);
            continue;
        }
        const int32_t msp = ReadMSPVersion(port);
        uint16_t version = 0;
        if (msp < 0x0200 || !syncLink(port) ||
            ReadRegisterZE70(port, ze70::registerWord(ze70::reg::Version), &version) != 0) {
            std::printf("COM%d at %d baud: controller did not identify\n", port, rate.baud);
            continue;
        }
        if (!ze70::isZE70Family(version)) {
            std::printf("COM%d at %d baud: version register %04X is not a ZE70\n", port, rate.baud, version);
            continue;
        }
        uint16_t interp = 0;
        uint16_t freq = 0;
        syncLink(port);
        ReadRegisterZE70(port, ze70::registerWord(ze70::reg::InterpDepth), &interp);
        syncLink(port);
        ReadRegisterZE70(port, ze70::registerWord(ze70::reg::StateFreq), &freq);
        const auto type = ze70::typeOfVersion(version);
        const std::string name{ze70::typeName(type)};
        std::printf("%s electronics found on COM%d at %d baud\n", name.c_str(), port, rate.baud);
        std::printf("  controller version %04X, version register %04X\n", static_cast<unsigned>(msp),
                    version);
        std::printf("  interpolation %d, output frequency code %d\n", ze70::interpolationCodeOf(interp) + 1,
                    ze70::frequencyCodeOf(freq));
        ClosePort(port);
        return 0;
    }
    ClosePort(port);
    std::printf("COM%d: no ZE70 electronics found\n", port);
    return 1;
}
