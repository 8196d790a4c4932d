// How long one read may wait, derived from the port's time-out record and the byte count.
#pragma once

#include "zecmds.h"

#include <chrono>
#include <cstddef>
#include <optional>

namespace zecmds::os {

struct ReadPlan {
    // Hand back what has arrived without waiting.
    bool returnAtOnce = false;
    // Wait (bounded by `total`) for the first byte only, then hand back what has arrived.
    bool returnAfterFirstByte = false;
    // Limit measured from the start of the call; none means no limit.
    std::optional<std::chrono::milliseconds> total;
    // Limit between two bytes, counted from the last byte once the first has come.
    std::optional<std::chrono::milliseconds> interval;
};

ReadPlan planRead(const ZeTimeouts& timeouts, std::size_t count);

// A write may take at most this long; none means no limit.
std::optional<std::chrono::milliseconds> writeLimit(const ZeTimeouts& timeouts, std::size_t count);

} // namespace zecmds::os
