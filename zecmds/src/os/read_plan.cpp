/*
 * Turns the port's time-out record and a byte count into the limits of one transfer. A read is
 * first checked for two special uses of the maximum interval and otherwise gets ordinary total and
 * interval limits; a write has a total only.
 */
#include "os/read_plan.hpp"

#include <cstdint>

namespace zecmds::os {
namespace {

constexpr uint32_t kMaxDword = 0xFFFFFFFFu;

std::optional<std::chrono::milliseconds> totalOf(uint32_t multiplier, uint32_t constant, std::size_t count) {
    // 64 bits hold even 0xFFFFFFFF * 0xFFFFFFFF + 0xFFFFFFFF. Multiplier 2, constant 100 and 10
    // bytes give 120 ms.
    const uint64_t total = uint64_t{multiplier} * uint64_t{count} + uint64_t{constant};
    // Zero means no limit here, not an immediate time-out.
    if (total == 0) {
        return std::nullopt;
    }
    return std::chrono::milliseconds{static_cast<std::chrono::milliseconds::rep>(total)};
}

} // namespace

ReadPlan planRead(const ZeTimeouts& timeouts, std::size_t count) {
    ReadPlan plan;
    if (timeouts.ReadIntervalTimeout == kMaxDword) {
        if (timeouts.ReadTotalTimeoutMultiplier == 0 && timeouts.ReadTotalTimeoutConstant == 0) {
            plan.returnAtOnce = true;
            return plan;
        }
        // A constant of zero or the maximum does not qualify and falls through to the ordinary
        // limits below.
        if (timeouts.ReadTotalTimeoutMultiplier == kMaxDword && timeouts.ReadTotalTimeoutConstant != 0 &&
            timeouts.ReadTotalTimeoutConstant != kMaxDword) {
            plan.returnAfterFirstByte = true;
            plan.total = std::chrono::milliseconds{timeouts.ReadTotalTimeoutConstant};
            return plan;
        }
    }
    plan.total = totalOf(timeouts.ReadTotalTimeoutMultiplier, timeouts.ReadTotalTimeoutConstant, count);
    if (timeouts.ReadIntervalTimeout != 0) {
        plan.interval = std::chrono::milliseconds{timeouts.ReadIntervalTimeout};
    }
    return plan;
}

std::optional<std::chrono::milliseconds> writeLimit(const ZeTimeouts& timeouts, std::size_t count) {
    return totalOf(timeouts.WriteTotalTimeoutMultiplier, timeouts.WriteTotalTimeoutConstant, count);
}

} // namespace zecmds::os
