/*
 * Reads every slot in order, over and over, until a stop is requested, and shows only passes in
 * which no slot is lacking. Execute() drives pass(), which fills results_ through readSlot() and
 * keeps the three position words for the last text. The display reads results_ inside the blocking
 * hand-over, so the next pass cannot clear the list under it. Failures meet in failedExchange(),
 * whose error flag ThreadDone() passes on when the thread ends.
 */
#include "link/threads/read_all_thread.h"

#include "ze70_registers.hpp"
#include "zecmds.h"

namespace orvex::link {

namespace {

constexpr std::size_t kRegisterSlots = ze70::kEngineeringReadOrder.size(); // slots 0..25
// pass() picks the position words out by these slots, so they have to change together with
// kEngineeringReadOrder.
constexpr std::size_t kHighSlot = 20;                                      // 0x69, 0x68, 0x67
constexpr std::size_t kMidSlot = 21;
constexpr std::size_t kLowSlot = 22;

// Pads with zeros to at least `digits`: 0x1A with 4 digits gives 001A. A wider value is not cut.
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
                // The view is looked up anew for each pass; while there is none, the pass is
                // dropped and reading goes on.
                if (EngineeringView* view = context_.window.engineering) {
                    view->ShowReadAllPass(results_);
                }
            });
        }
    }
}

// A new pass starts at slot 0 and a good read clears the latch, so the second failure in a row
// comes at slot 0.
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
        // A lost or damaged byte spoils one read: the read is made once more before it counts as a
        // failure, so one bad byte costs neither the pass nor, with the next one, the connection.
        std::optional<uint32_t> value;
        for (int attempt = 0; attempt < 2 && !value; ++attempt) {
            ClearRxBuffer(port);
            // A failed sync abandons the pass at once; the second attempt is for failed reads
            // only.
            if (!SyncElectronics(ze70::SyncPurge::BeforeFirstAndAfterEachFailure)) {
                failedExchange();
                return false;
            }
            value = readSlot(slot);
        }
        if (!value) {
            failedExchange();
            return false;
        }
        // Only a call that brought its value clears the latch: electronics that answer syncs but
        // no read are a lost connection.
        failureLatch_ = false;
        if (slot < kRegisterSlots) {
            const auto word = static_cast<uint16_t>(*value);
            results_.append(hex(word, 4));
            if (slot == kHighSlot) {
                high = word;
            } else if (slot == kMidSlot) {
                mid = word;
            } else if (slot == kLowSlot) {
                low = word;
            }
        } else {
            results_.append(hex(*value, 8));
        }
    }
    results_.append(hex(static_cast<uint32_t>(ze70::assemblePosition(high, mid, low)), 8));
    return true;
}

// Slots 26, 27 and 28 are the controller values. The assembled position, slot 29, must not be
// asked for here: it would end in the last branch.
std::optional<uint32_t> ReadAllThread::readSlot(std::size_t slot) const {
    const int port = context_.port;
    if (slot < kRegisterSlots) {
        uint16_t value = 0;
        if (ReadRegisterZE70(port, ze70::registerWord(ze70::kEngineeringReadOrder[slot]), &value) < 0) {
            return std::nullopt;
        }
        return value;
    }
    int32_t result = -1;
    if (slot == kRegisterSlots) {
        result = ReadMSPVersion(port);
    } else if (slot == kRegisterSlots + 1) {
        result = ReadPowerOnTime(port);
    } else {
        result = ReadPowerOnCycles(port);
    }
    // Zero is a valid value; only a negative result means failure.
    if (result < 0) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(result);
}

void ReadAllThread::ThreadDone() {
    clearRunningFlags();
    reportEnd(false, errorFlag_);
}

} // namespace orvex::link
