/*
 * Keeps fixed lists of component names and hands them out as read-only spans. Callers look the
 * names up at run time, as DisplaySetup does for menu items, so the compiler does not notice an
 * entry that no longer matches its component.
 */
#include "main/enabling_sets.h"

#include <array>

namespace orvex::main::enabling {

namespace {

// The declared count must match the entries: too small does not compile, too large leaves null
// pointers at the end of the span.
constexpr std::array<const char*, 12> kCommandButtons{
    "SetFrequencyButton",     "EncoderSignalButton", "SignalStrengthButton",
    "PositionButton",         "AcquireButton",       "StopButton",
    "ReviewButton",           "FastButton",          "CenterIndexButton",
    "SetInterpolationButton", "ResetAlarmsButton",   "AlarmHistoryButton",
};

constexpr std::array<const char*, 5> kCommandMenuItems{
    "Mainwindow1", "Lissajous1", "SignalMonitor1", "EncoderPositionPlot1", "Engineering1",
};

constexpr std::array<const char*, 8> kStatusDisplayMenuItems{
    "Resetalarms1", "Orvexversion1", "Interpolation1", "Bandwidth1",
    "Encoder1",     "LocateIndex1",  "ResetPosition1", "Zeroposition1",
};

// The twelve command buttons plus ResetPositionButton.
constexpr std::array<const char*, 13> kDemoModeButtons{
    "CenterIndexButton",    "SetInterpolationButton",
    "SetFrequencyButton",   "EncoderSignalButton",
    "SignalStrengthButton", "PositionButton",
    "AcquireButton",        "StopButton",
    "ReviewButton",         "FastButton",
    "ResetAlarmsButton",    "AlarmHistoryButton",
    "ResetPositionButton",
};

// Contains all of kCommandMenuItems and kStatusDisplayMenuItems, so an item added to either may
// belong here too.
constexpr std::array<const char*, 17> kDemoModeMenuItems{
    "Orvexversion1",        "Savedata1",         "Mainwindow1",  "Lissajous1",     "SignalMonitor1",
    "EncoderPositionPlot1", "Engineering1",      "Resetalarms1", "Interpolation1", "Bandwidth1",
    "EngineeringDisplay1",  "Encoder1",          "LocateIndex1", "ResetPosition1", "Zeroposition1",
    "SoftwareSystemReset1", "ResetDataBuffers1",
};

constexpr std::array<const char*, 4> kSaveMenuItems{
    "StatusandSetup1",
    "EncoderSignal1",
    "SignalStrengthData1",
    "PositionandVelocityData1",
};

} // namespace

// The arrays have static storage, so the returned spans stay valid for the whole run.
std::span<const char* const> commandButtons() {
    return kCommandButtons;
}
std::span<const char* const> commandMenuItems() {
    return kCommandMenuItems;
}
std::span<const char* const> statusDisplayMenuItems() {
    return kStatusDisplayMenuItems;
}
std::span<const char* const> demoModeButtons() {
    return kDemoModeButtons;
}
std::span<const char* const> demoModeMenuItems() {
    return kDemoModeMenuItems;
}
std::span<const char* const> saveMenuItems() {
    return kSaveMenuItems;
}

} // namespace orvex::main::enabling
