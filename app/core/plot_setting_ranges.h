// The ranges of the plot settings the technician chooses: the plot settings window accepts only
// values inside them, the settings loader limits a value read from a file to them, and the
// acquisition threads size their buffers for the largest. Plain constants, no Qt, so every layer may
// include them.
#pragma once

#include <algorithm>

namespace orvex::core {

template <typename T>
struct SettingRange {
    T minimum;
    T maximum;

    // The value, or the end of the range it lies beyond.
    constexpr T clamp(T value) const { return std::clamp(value, minimum, maximum); }
    // The same range in another type, for comparing values of that type.
    template <typename U>
    constexpr SettingRange<U> as() const {
        return {static_cast<U>(minimum), static_cast<U>(maximum)};
    }
};

struct PlotSettingRanges {
    SettingRange<int> encoderSignalPoints;  // "lissplot": points of the encoder signal plot
    SettingRange<int> signalStrengthPoints; // "signalplot": points per sweep of the signal strength plot
    SettingRange<float> positionSeconds;    // "positionplot": seconds shown by the position plot
    SettingRange<int> plotType;             // "encoderplottype", "positionplottype": the three plot types
};

inline constexpr PlotSettingRanges kPlotSettingRanges{
    .encoderSignalPoints = {5, 1000},
    .signalStrengthPoints = {100, 10000},
    .positionSeconds = {1.0f, 65.0f},
    .plotType = {0, 2},
};

} // namespace orvex::core
