#include "link/threads/read_all_thread.h"

#include "ze70_registers.hpp"
#include "zecmds.h"

namespace orvex {

namespace {

constexpr std::size_t kRegisterSlots = ze70::kEngineeringReadOrder.size(); // slots 0..25
constexpr std::size_t kHighSlot = 20;                                      // 0x69, 0x68, 0x67
constexpr std::size_t kMidSlot = 21;
constexpr std::size_t kLowSlot = 22;

QString hex(uint32_t value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

} // namespace

ReadAllThread::ReadAllThread(const WorkerContext& context) : WorkerThread(context, "ReadAllThread") {
    ClearRxBuffer(context_.port);
    results_.reserve(kSlots);
}

void ReadAllThread::Execute() {
    context_.flags.threadRunning = true;
    while (!stopRequested()) {
        if (pass()) {
            synchronise([this] {
                if (EngineeringView* view = context_.window.engineering) {
                    view->ShowReadAllPass(results_);
                }
            });
        }
    }
}

void ReadAllThread::failedExchange() {
    if (!failureLatch_) {
        failureLatch_ = true;
        return;
    }
    errorFlag_ = true;
    requestStop();
}

bool ReadAllThread::pass() {
    const int port = context_.port;
    results_.clear();
    uint16_t high = 0;
    uint16_t mid = 0;
    uint16_t low = 0;
    for (std::size_t slot = 0; slot < kSlots - 1; ++slot) {
        ClearRxBuffer(port);
        if (!SyncElectronics(false)) {
            failedExchange();
            return false;
        }
        if (slot < kRegisterSlots) {
            uint16_t value = 0;
            if (ReadRegisterZE70(port, ze70::registerWord(ze70::kEngineeringReadOrder[slot]), &value) < 0) {
                failedExchange();
                return false;
            }
            failureLatch_ = false;
            results_.append(hex(value, 4));
            if (slot == kHighSlot) {
                high = value;
            } else if (slot == kMidSlot) {
                mid = value;
            } else if (slot == kLowSlot) {
                low = value;
            }
        } else {
            int32_t result = -1;
            if (slot == kRegisterSlots) {
                result = ReadMSPVersion(port);
            } else if (slot == kRegisterSlots + 1) {
                result = ReadPowerOnTime(port);
            } else {
                result = ReadPowerOnCycles(port);
            }
            if (result < 0) {
                failedExchange();
                return false;
            }
            failureLatch_ = false;
            results_.append(hex(static_cast<uint32_t>(result), 8));
        }
    }
    results_.append(hex(static_cast<uint32_t>(ze70::assemblePosition(high, mid, low)), 8));
    return true;
}

void ReadAllThread::ThreadDone() {
    clearRunningFlags();
    reportEnd(false, errorFlag_);
}

} // namespace orvex
