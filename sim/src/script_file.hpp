// Time scripts read from text: one "seconds value" pair a line, times rising; blank lines and lines
// starting with '#' are skipped.
#pragma once

#include "ze70sim/config.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ze70sim {

struct ScriptResult {
    std::vector<TimePoint> points;
    std::string error; // empty on success; names the line otherwise
};

// Turns the value column into a number; nullopt rejects it.
using ValueParser = std::function<std::optional<double>(std::string_view)>;

ScriptResult parseTimeScript(std::string_view text, const ValueParser& value);
ScriptResult readTimeScript(const std::filesystem::path& file, const ValueParser& value);

// A plain finite number ("1.5", "-2", "1e3"); nothing else on the text.
std::optional<double> parseNumber(std::string_view text);

} // namespace ze70sim
