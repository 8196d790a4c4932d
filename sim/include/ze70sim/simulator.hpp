// Simulated ZE70 electronics behind a pseudo-terminal, published as "comN" in the port map.
//
// Typical use in a test (with XDG_CONFIG_HOME pointing at a temporary directory):
//
//     ze70sim::Config config;
//     config.port = 7;
//     config.pacing = false;
//     ze70sim::Simulator sim(config);
//     sim.start();                 // the port map now holds com7 -> /dev/pts/N
//     ... OpenPort(7), ConfigPort(7, 100, 38400), ReadRegisterZE70(...) ...
//     EXPECT_EQ(sim.counters().framesReceived, 1u);
//     sim.stop();                  // also done by the destructor; removes com7
//
// Timed faults (Config::faults: startSeconds, disconnectAfterSeconds, reconnectAfterSeconds) count
// from start() on the real clock, so a test can reach a display before the fault begins.
//
// Every member function is thread safe. The line runs on the simulator's own thread.
#pragma once

#include "ze70sim/config.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ze70sim {

// A register write as the electronics received it.
struct RegisterWrite {
    uint8_t registerByte = 0; // as sent (bit 7 set by the program's writes)
    uint16_t data = 0;
    uint8_t command = 0; // 0x50 (ZE70 or older family) or 0xA3 (ZQB)
};

struct Counters {
    uint64_t bytesReceived = 0;   // every byte read from the line
    uint64_t wrongSpeedBytes = 0; // received while the line was set to another speed (ignored)
    uint64_t garbageBytes = 0;    // bytes that were neither a sync nor part of a valid frame
    uint64_t syncs = 0;           // lone 0x80 bytes answered (or that would have been, while silent)
    uint64_t framesReceived = 0;  // request frames with a valid header and checksum (stream starts included)
    uint64_t badFrames = 0;       // frames dropped for a wrong checksum or a wrong second length byte
    uint64_t replies = 0;         // data replies sent
    uint64_t acknowledges = 0;    // single 0x90 bytes sent for writes, mode commands and syncs
    uint64_t records = 0;         // streamed records (and older-mode points) sent
    uint64_t streamsStarted = 0;
    uint64_t streamsStopped = 0;
    uint64_t resets = 0;       // software resets
    uint64_t bytesSent = 0;    // bytes written to the line (after drops)
    uint64_t overrunBytes = 0; // lost because the program did not read the port (its queue was full)
    uint64_t droppedBytes = 0;
    uint64_t corruptedBytes = 0;
    uint64_t unanswered = 0; // frames and syncs not answered because the electronics were silent
    // Syncs left unanswered because the program's next byte was on the line before the answer could
    // go out: it had stopped waiting (only when the simulator's thread ran late).
    uint64_t staleSyncs = 0;
};

// A byte of a sent item that the line faults changed.
struct SentFault {
    uint16_t offset = 0;  // byte index within the item
    bool dropped = false; // lost (else corrupted)
    uint8_t original = 0;
    uint8_t sent = 0; // what went out instead (corrupted bytes only)
};

// One answer as the simulator put it on the line: the ground truth a test judges a program by.
// Times are seconds on the model clock (Config::modelClock, else real time since start()).
struct SentItem {
    enum class Kind { Record, Reply, Acknowledge };
    uint64_t sequence = 0; // 0, 1, 2, ... in the order sent
    Kind kind = Kind::Record;
    double seconds = 0.0;           // its first byte starts on the line
    double endSeconds = 0.0;        // its last byte has arrived at the far end
    double sampledSeconds = 0.0;    // its values were taken (a record: when it starts on the line)
    uint8_t command = 0;            // the request's command (the stream start's for a record)
    std::vector<uint8_t> registers; // a record: the streamed register list
    std::vector<uint8_t> request;   // a reply or acknowledge: the request's payload (empty for a sync)
    std::vector<uint16_t> values;   // a record's values; a reply's data bytes as 16-bit words, low first
    std::vector<uint8_t> bytes;     // the whole item as meant, before any fault
    // How many of `bytes` had their time on the line: fewer when a stop or a closed line cut it.
    std::size_t bytesOnLine = 0;
    // The truth at sampledSeconds.
    double positionPeriods = 0.0;
    double velocity = 0.0; // periods per second
    double levelX = 0.0;   // channel amplitudes in A/D units
    double levelY = 0.0;
    int32_t counts = 0; // the position counter (30 bits, sign-extended)
    std::vector<SentFault> faults;
};

class Simulator {
public:
    explicit Simulator(Config config = {});
    ~Simulator(); // stops the line and removes the port map link
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Opens the pseudo-terminal, publishes it and starts the line thread. Throws std::system_error
    // when the pseudo-terminal or the port map link cannot be made. Does nothing when running.
    void start();
    // Ends the line thread (joined), closes the pseudo-terminal and removes the link. Idempotent.
    void stop();
    bool running() const;

    int portNumber() const;
    // The port map entry "comN" (valid after start()).
    std::filesystem::path portPath() const;
    // The pseudo-terminal's slave device, e.g. /dev/pts/4; empty while disconnected.
    std::string devicePath() const;

    // --- runtime controls -------------------------------------------------------------------------
    // Silent electronics read everything and answer nothing; a running stream sends no more records
    // (they resume when the silence ends).
    void setSilent(bool silent);
    // Answer this many more request frames, then fall silent; < 0 cancels.
    void setSilentAfterFrames(int frames);
    // Closes the line (the client sees a hang-up). The port map entry stays and points at nothing, as
    // the entry of an unplugged adapter does. Config::faults.reconnectAfterSeconds applies from here.
    void disconnect();
    // Opens a new pseudo-terminal and publishes it under the same port number (and the same entry).
    void reconnect();
    bool connected() const;

    void setSignalLevel(LevelName level);
    void setSignalAmplitude(double adUnits);
    // The amplitude follows the script; its times count from now.
    void setSignalScript(std::vector<TimePoint> amplitudeOverTime);
    // The scale follows the new motion; its times count from now.
    void setMotion(const MotionConfig& motion);
    void setIndexPosition(double periods);
    void setDropProbability(double probability);
    void setCorruptProbability(double probability);
    // The acknowledge byte of the next stream start is lost on the line, while the electronics start
    // streaming: the one byte whose loss a program cannot tell from a refused start.
    void dropNextStreamAcknowledge();
    void setVersionRegister(uint16_t value);
    void setControllerVersion(uint16_t value);
    void setBaud(int baud);
    void setPacing(bool pacing);

    // --- observers ---------------------------------------------------------------------------------
    // What a read of this register byte would answer now (noise not advanced). Bit 7 is ignored;
    // bits 6..0 as in a read.
    uint16_t registerValue(uint8_t registerByte) const;
    // The position counter (30-bit, relative to the last zero) and the scale position in periods.
    int32_t positionCounts() const;
    double scalePosition() const;
    std::optional<RegisterWrite> lastWrite() const;
    std::vector<RegisterWrite> writes() const;
    bool streamActive() const;
    bool silent() const;
    bool rebooting() const;
    // The line speed the client last set on the port (0 before anything was received).
    int clientBaud() const;
    uint32_t powerOnCycles() const;
    Counters counters() const;
    // The items sent from sequence `from` on (the oldest kept first). Safe to call while the line runs;
    // a caller that reads now and then passes the next sequence it has not seen.
    std::vector<SentItem> sent(uint64_t from = 0) const;

    // Waits until pred(counters()) holds or the time-out passes; true when it held. pred runs with the
    // simulator's lock held and must not call the simulator.
    bool waitFor(const std::function<bool(const Counters&)>& pred, std::chrono::milliseconds timeout) const;

    // The live configuration (including runtime changes).
    Config config() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace ze70sim
