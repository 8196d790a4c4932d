// What one status sample changes on the Status and Setup display. The evaluator knows nothing of
// widgets: the main window applies an update to its components.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace orvex::status {

// Lamp colours of the display (0xRRGGBB).
constexpr std::uint32_t kLampRed = 0xFF0000;
constexpr std::uint32_t kLampYellow = 0xFFFF00;
constexpr std::uint32_t kLampLimeGreen = 0x00FF00;
constexpr std::uint32_t kLampGrey = 0x808080;

// The one band of the signal-level gauge that is shown (both its halves); None hides all eight
// band images (over signal).
enum class GaugeBand { None, Green, DarkGreen, Yellow, Red };

enum class IndexLamp { LimeGreen, Grey };

// The alarm lamps as they stand: a lit lamp shows its alarm colour (red, yellow, red for over
// signal), an unlit one the neutral colour. Samples only light lamps; resetLamps() puts them out.
struct AlarmLamps {
    bool red = false;
    bool yellow = false;
    bool overSignal = false;
    friend bool operator==(const AlarmLamps&, const AlarmLamps&) = default;
};

// Gauge state after a sample with a valid level.
struct GaugeReading {
    GaugeBand band = GaugeBand::Red;
    int pointerTop = 0; // top of the pointer image in pixels (gauge offset + gauge height - level height)
    friend bool operator==(const GaugeReading&, const GaugeReading&) = default;
};

// Result of one StatusEvaluator::EvaluateStatus call. Empty optionals mean "leave as it is".
struct StatusUpdate {
    QString positionText;               // EncoderPositionText
    QString timeText;                   // TimeText2
    AlarmLamps lamps;                   // RedShape, YellowShape, OverSignalShape (full state)
    std::optional<QString> indexText;   // IndexBox
    std::optional<IndexLamp> indexLamp; // IndexShape
    std::optional<GaugeReading> gauge;  // band images and StrengthPointer; empty when the level was not valid
    std::optional<QString> alarmLine;   // new alarm history line, to insert at index 0 of the list
};

} // namespace orvex::status
