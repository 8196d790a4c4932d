// Settings of the simulated ZE70 electronics: line, identity, encoder model and faults.
#pragma once

#include "ze70_registers.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace ze70sim {

// One point of a time script: seconds on the model clock and a value (periods or A/D units).
struct TimePoint {
    double seconds = 0.0;
    double value = 0.0;
};

enum class MotionKind {
    Still,    // stays at `start`
    Constant, // start + velocity × t
    Sine,     // start + amplitude × sin(2π t / cycleSeconds)
    Triangle, // start + amplitude × triangle wave of the same shape and period
    Script,   // piecewise linear through `script`, held before the first and after the last point
};

// The movement of the scale under the sensor, in signal periods.
struct MotionConfig {
    MotionKind kind = MotionKind::Still;
    double start = 0.0;        // periods at model time 0 (centre of a back-and-forth movement)
    double velocity = 0.0;     // periods per second
    double amplitude = 0.0;    // periods
    double cycleSeconds = 2.0; // one back-and-forth cycle
    std::vector<TimePoint> script;
};

// Named signal levels, each landing in the middle of one band of the program's level gauge.
enum class LevelName { Over, Optimal, Good, Marginal, Poor };

// The A/D amplitude (0..2047) of a named level.
double levelAmplitude(LevelName level);
// "over", "optimal", "good", "marginal", "poor" (case-insensitive).
std::optional<LevelName> parseLevelName(std::string_view text);
// The program's signal level for an amplitude: |(x, y)| × 0.25 × 1.3.
constexpr double programLevel(double amplitude) {
    return amplitude * 0.25 * 1.3;
}

// A stretch of scale whose signal differs (a dirty or damaged stretch), positions in signal periods.
struct SignalZone {
    double start = 0.0;
    double end = 0.0;   // the zone is start <= position < end
    double level = 0.0; // A/D units while the signal is at `SignalConfig::amplitude`; a level script
                        // scales it by the same factor as everywhere else
};

// The sine and cosine channels as the A/D converters see them.
struct SignalConfig {
    double amplitude = 1140.0; // A/D units (the "optimal" band)
    // When not empty, the amplitude follows this script (A/D units over model seconds) instead.
    std::vector<TimePoint> amplitudeScript;
    // The y channel's amplitude while x is at `amplitude` (an amplitude mismatch); scripts and zones
    // scale both channels alike. Empty: the same as x.
    std::optional<double> amplitudeY;
    // Where the scale is inside a zone the signal takes the zone's level; the last zone listed that
    // holds the position wins.
    std::vector<SignalZone> zones;
    double offsetX = 0.0; // A/D units
    double offsetY = 0.0;
    double phaseErrorDegrees = 0.0; // added to the phase of the y channel
    double noise = 0.0;             // standard deviation of the noise on each channel, A/D units
    // The electronics correct gain, offset and phase (registers 0x10..0x14, set at power-on to what
    // this signal needs) before they form the angle and Mag; xAD and yAD stay the raw pair. Off: the
    // correction registers are stored only and angle and Mag come from the raw pair.
    bool corrected = false;
};

struct FaultConfig {
    // Answer this many request frames, then nothing (a running stream stops too); < 0: never.
    int silentAfterFrames = -1;
    double dropProbability = 0.0;    // each byte sent is lost with this probability
    double corruptProbability = 0.0; // each byte sent has one bit flipped with this probability
    // Seconds after start() when the three faults above begin; until then the line is clean, so a
    // program can be identified and reach a display first.
    double startSeconds = 0.0;
    // Seconds after start() when the line is closed as by disconnect(); < 0: never.
    double disconnectAfterSeconds = -1.0;
    // Seconds after every closing of the line (timed or by disconnect()) when a new pseudo-terminal is
    // published under the same port number; < 0: never.
    double reconnectAfterSeconds = -1.0;
};

struct Config {
    int port = 1; // published as "comN" in the port map
    // The port map directory; empty: $XDG_CONFIG_HOME/orvex/ports, or ~/.config/orvex/ports.
    std::filesystem::path portMapDir;

    ze70::ElectronicsType type = ze70::ElectronicsType::ZE70c;
    int baud = 38400;   // 38400 or 9600: the only line speed answered
    bool pacing = true; // false: answer at once instead of at the line rate
    // How long a lone 0x80 must stay alone to count as a sync; zero: 2 byte times, at least 0.5 ms.
    // Every sync is answered this much later than the line alone would allow.
    std::chrono::microseconds syncGap{0};
    // Every answer (syncs and acknowledges too) starts this much later, as when a USB adapter holds
    // received bytes until its latency timer runs out (16 ms by default on common chips, 1 ms at low
    // latency). Records of a running stream follow each other at the line rate all the same.
    std::chrono::milliseconds answerLatency{0};

    // Register 0x20; empty: 0x0415 for ZE70c, 0x0421 for ZE70x.
    std::optional<uint16_t> versionRegister;
    uint16_t controllerVersion = 0x0210; // high byte >= 0x02 for the program to accept it
    uint16_t firmwareChecksum = 0x5AC3;
    uint32_t powerOnHours = 1234;
    uint32_t powerOnCycles = 56;

    int interpolation = 4096;       // N, 4..4096; register 0x03 holds (N - 1) << 4
    uint16_t frequencyRegister = 1; // register 0x02

    double indexPosition = 0.0;   // periods
    double indexHalfWidth = 0.25; // the index window is indexPosition ± this, periods
    double centringSeconds = 1.0; // index centring in progress this long after the command
    double resetSeconds = 0.5;    // silent this long after a software reset

    MotionConfig motion;
    SignalConfig signal;
    FaultConfig faults;
    uint64_t seed = 1;

    // The model clock in seconds; empty: real time since start().
    std::function<double()> modelClock;

    // How many sent items (records, replies, acknowledges) the simulator keeps for Simulator::sent();
    // the oldest are forgotten beyond it. 0: none are kept.
    std::size_t sentLogLimit = 400'000;
};

// The quiet a lone 0x80 needs before it is answered as a sync at `baud`: `configured` when set, else
// two byte times (11 bits each), at least 0.5 ms.
std::chrono::nanoseconds syncGapAt(std::chrono::microseconds configured, int baud);

// The version register a configuration answers with.
constexpr uint16_t defaultVersionRegister(ze70::ElectronicsType type) {
    return type == ze70::ElectronicsType::ZE70c ? 0x0415 : 0x0421;
}

} // namespace ze70sim
