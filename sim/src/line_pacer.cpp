/*
 * Sets the time per byte that both directions share; 9600 baud gives about 1,145,833 ns.
 */
#include "line_pacer.hpp"

namespace ze70sim {

void LinePacer::setBaud(int baud) {
    constexpr long long kBitsPerByte = 11;
    // Keeps the divisor above zero.
    const long long rate = baud > 0 ? baud : 9600;
    byteTime_ =
        std::chrono::duration_cast<Duration>(std::chrono::nanoseconds(kBitsPerByte * 1'000'000'000LL / rate));
}

} // namespace ze70sim
