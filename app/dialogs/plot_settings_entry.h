// What Apply in the plot settings window hands to the main window: the validated value and, when
// the plot's auto-scale box is clear, its limits converted to raw counts.
#pragma once

#include "core/display_mode.h"

#include <cstdint>
#include <optional>

namespace orvex::dialogs {

struct PositionLimits {
    // Counts. The maximum is above the minimum, or equal to it below zero: the position graph widens
    // such a range by one count (the signal strength graph takes only the former).
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    friend bool operator==(const PositionLimits&, const PositionLimits&) = default;
};

struct VelocityLimits {
    // Counts per second. The maximum may equal the minimum: the position graph widens it by 0.1.
    float minimum = 0.0f;
    float maximum = 0.0f;
    friend bool operator==(const VelocityLimits&, const VelocityLimits&) = default;
};

struct PlotSettingsEntry {
    // The plot the window was prepared for; the values belong to it even if another display is
    // current by the time the request is served.
    core::DisplayMode display = core::DisplayMode::EncoderSignal;
    double value = 0.0; // as typed: the position plot's seconds keep their fraction
    int plotValue = 0;  // value truncated toward zero: the points of the other two plots
    bool autoScale = true;
    // Set when the box is clear and the plot has such limits (signal strength: positions;
    // encoder position: positions and velocities).
    std::optional<PositionLimits> positions;
    std::optional<VelocityLimits> velocities;
    friend bool operator==(const PlotSettingsEntry&, const PlotSettingsEntry&) = default;
};

} // namespace orvex::dialogs
