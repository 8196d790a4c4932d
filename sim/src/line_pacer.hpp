// Timing of the serial line: 11 bits a byte (start, 8 data, even parity, stop) in each direction.
#pragma once

#include <chrono>
#include <cstddef>

namespace ze70sim {

class LinePacer {
public:
    using Clock = std::chrono::steady_clock;
    using Time = Clock::time_point;
    using Duration = Clock::duration;

    explicit LinePacer(int baud) { setBaud(baud); }

    void setBaud(int baud);
    Duration byteTime() const { return byteTime_; }

    // When the last of `count` bytes read at `readAt` had finished arriving; each byte is timed.
    // Unpaced bytes arrive when they are read.
    template <typename PerByte>
    void arrive(std::size_t count, Time readAt, bool paced, PerByte&& perByte) {
        if (!paced) {
            for (std::size_t i = 0; i < count; ++i) {
                perByte(i, readAt);
            }
            return;
        }
        Time t = inputFree_ > readAt ? inputFree_ : readAt;
        for (std::size_t i = 0; i < count; ++i) {
            t += byteTime_;
            perByte(i, t);
        }
        inputFree_ = t;
    }

    // The time each of `count` bytes sent from `earliest` on is complete at the far end.
    template <typename PerByte>
    void send(std::size_t count, Time earliest, bool paced, PerByte&& perByte) {
        if (!paced) {
            for (std::size_t i = 0; i < count; ++i) {
                perByte(i, earliest);
            }
            return;
        }
        Time t = outputFree_ > earliest ? outputFree_ : earliest;
        for (std::size_t i = 0; i < count; ++i) {
            t += byteTime_;
            perByte(i, t);
        }
        outputFree_ = t;
    }

    // When the line to the program is free again.
    Time outputFree() const { return outputFree_; }
    // Forgets bytes scheduled but not yet sent (a stream stopped mid-record).
    void cutOutput(Time now) { outputFree_ = now; }

private:
    Duration byteTime_{};
    Time inputFree_{};
    Time outputFree_{};
};

} // namespace ze70sim
