// Hardware reset through the DTR line and the software reset frames.
#include "busy_wait.hpp"
#include "exchange.hpp"
#include "line_io.hpp"
#include "protocol_bytes.hpp"
#include "requests.hpp"
#include "zecmds.h"

namespace {

constexpr int32_t kResetHoldMs = 300;

// Reads the line settings, sets DTR as asked and RTS on, and applies them.
bool setDtr(int32_t port, bool on) {
    auto* line = zecmds::openPort(port);
    ZeLineSettings settings{};
    if (line == nullptr || !line->getLineSettings(settings)) {
        return false;
    }
    settings.fDtrControl = on ? 1 : 0;
    settings.fRtsControl = 1;
    return line->setLineSettings(settings);
}

int32_t sendReset(int32_t port, uint8_t commandCode) {
    return zecmds::SendFrame(port, zecmds::buildAddressRequest(commandCode, 0, 0)) ? 0 : -1;
}

} // namespace

extern "C" {

int32_t SystemReset(int32_t port) {
    if (!setDtr(port, false)) {
        return -1;
    }
    zecmds::BusyWait(kResetHoldMs);
    if (!setDtr(port, true)) {
        return -2;
    }
    if (!setDtr(port, false)) {
        return -3;
    }
    return 0;
}

int32_t SoftwareSystemReset(int32_t port) {
    return sendReset(port, zecmds::command::SoftwareReset);
}

int32_t SoftwareReset_M(int32_t port) {
    return sendReset(port, zecmds::command::SoftwareResetM);
}

} // extern "C"
