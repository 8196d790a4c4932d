// Named signal levels. The program's level is L = |(x, y)| × 0.25 × 1.3 with the bands
// over L > 512, green 230 < L ≤ 512, dark green 154 < L ≤ 230, yellow 123 < L ≤ 154, red L ≤ 123;
// each name lands in the middle of its band (the over-signal band is capped by the A/D range).
#include "ze70sim/config.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace ze70sim {

double levelAmplitude(LevelName level) {
    switch (level) {
    case LevelName::Over:
        return 1800.0; // L = 585
    case LevelName::Optimal:
        return 1140.0; // L = 370.5
    case LevelName::Good:
        return 591.0; // L = 192.1
    case LevelName::Marginal:
        return 426.0; // L = 138.5
    case LevelName::Poor:
        return 190.0; // L = 61.8
    }
    return 1140.0;
}

std::optional<LevelName> parseLevelName(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "over") {
        return LevelName::Over;
    }
    if (lower == "optimal") {
        return LevelName::Optimal;
    }
    if (lower == "good") {
        return LevelName::Good;
    }
    if (lower == "marginal") {
        return LevelName::Marginal;
    }
    if (lower == "poor") {
        return LevelName::Poor;
    }
    return std::nullopt;
}

} // namespace ze70sim
