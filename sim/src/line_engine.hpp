// The electronics' side of the line, independent of the device: reads bytes, answers requests,
// streams records, reboots, keeps the counters and applies the line faults. Not thread safe; the
// simulator serialises every call.
#pragma once

#include "command_handler.hpp"
#include "electronics.hpp"
#include "frame_parser.hpp"
#include "line_pacer.hpp"
#include "noise_source.hpp"
#include "sent_log.hpp"
#include "ze70sim/simulator.hpp"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace ze70sim {

class LineEngine {
public:
    using Clock = std::chrono::steady_clock;
    using Time = Clock::time_point;
    using Duration = Clock::duration;

    // `modelClock` turns a line time into model seconds.
    LineEngine(const Config& config, std::function<double(Time)> modelClock);

    // Bytes read at `now` while the program had the line set to `clientBaud`. Their arrival times
    // come from the line rate and the reads, not from when this thread ran: see arrive().
    void receive(std::span<const uint8_t> bytes, int clientBaud, Time now);
    // Handles every request, record and state change due by `now`.
    void advance(Time now);
    // The bytes to write now, in order (drops and corruption already applied).
    std::vector<uint8_t> takeDue(Time now);
    // When advance() or takeDue() next have work without new input.
    std::optional<Time> nextWake() const;
    // The line went away: nothing pending is sent, a stream ends, half-received bytes are forgotten.
    void lineLost(Time now);

    void setSilent(bool silent);
    void setSilentAfterFrames(int frames);
    void setBaud(int baud);
    void setPacing(bool pacing) { pacing_ = pacing; }
    void setDropProbability(double p) { dropProbability_ = p; }
    void setCorruptProbability(double p) { corruptProbability_ = p; }
    // The acknowledge of the next stream start is lost on the line; the stream starts all the same.
    void dropNextStreamAcknowledge() { dropStreamAcknowledge_ = true; }
    // Bytes of the last takeDue() that the port could not take.
    void noteOverrun(std::size_t bytes) {
        counters_.bytesSent -= bytes;
        counters_.overrunBytes += bytes;
    }

    Electronics& electronics() { return electronics_; }
    const Electronics& electronics() const { return electronics_; }
    Counters counters() const;
    bool silent() const { return silent_; }
    bool streamActive() const { return mode_ == Mode::Streaming || mode_ == Mode::Points; }
    bool rebooting() const { return mode_ == Mode::Rebooting; }
    int clientBaud() const { return clientBaud_; }
    int baud() const { return baud_; }
    bool pacing() const { return pacing_; }
    double dropProbability() const { return dropProbability_; }
    double corruptProbability() const { return corruptProbability_; }
    int silentAfterFrames() const { return framesLeft_; }
    const std::vector<RegisterWrite>& writes() const { return writes_; }
    // What went on the line, from sequence `from` on.
    std::vector<SentItem> sent(uint64_t from) const { return sentLog_.since(from); }

private:
    enum class Mode { Command, Streaming, Points, Rebooting };
    struct Outgoing {
        uint8_t byte;
        Time due;
    };

    // Times the bytes of one read as the line carried them and hands them to the parser.
    void arrive(std::span<const uint8_t> bytes, Time readAt, Time previousRead);
    void handle(const Request& request, Time now);
    bool mayAnswer(const Request& request);
    // Puts an item on the line from `from` + `delay` on and keeps it in the sent log; `fromSeconds` is
    // the model time at `from`.
    void send(SentItem item, Time from, double fromSeconds, Duration delay, bool paced);
    // The truth at model time t: where the scale is, how fast, the levels and the counter.
    void fillTruth(SentItem& item, double t) const;
    void cutOutput(Time now);
    void stream(Time now);
    void stopStream(Time now);
    void updateTimings();

    Electronics electronics_;
    SentLog sentLog_;
    CommandHandler handler_{electronics_};
    FrameParser parser_;
    LinePacer pacer_;
    NoiseSource faults_;
    std::function<double(Time)> modelClock_;

    Mode mode_ = Mode::Command;
    std::vector<uint8_t> streamList_;
    uint8_t streamCommand_ = 0;
    Time rebootEnd_{};
    std::chrono::nanoseconds resetTime_;
    std::deque<Outgoing> out_;
    Time lastFlush_{};
    Time lastTaken_{}; // every byte due by then has gone out
    Time lastRead_{};  // the line was read empty then

    std::chrono::microseconds syncGap_;
    std::chrono::milliseconds answerLatency_;
    int baud_;
    int clientBaud_ = 0;
    bool pacing_;
    bool silent_ = false;
    bool speaksAgain_ = false; // silence has ended: a running stream starts afresh from then
    int framesLeft_;
    double dropProbability_;
    double corruptProbability_;
    bool dropStreamAcknowledge_ = false;
    Counters counters_;
    std::vector<RegisterWrite> writes_;
};

} // namespace ze70sim
