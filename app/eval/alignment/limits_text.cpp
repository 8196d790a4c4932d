#include "eval/alignment/limits_text.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

namespace orvex::alignment {

namespace {

// The kinds of quantity with a band of their own (the channels share theirs).
constexpr std::array kKinds{Quantity::AmplitudeX, Quantity::AmplitudeRatio, Quantity::OffsetX,
                            Quantity::PhaseError, Quantity::RadiusMin,      Quantity::RadiusMax,
                            Quantity::SignalMin,  Quantity::SignalMax};

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string number(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<double> parseNumber(std::string_view& text) {
    text = trimmed(text);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() || !std::isfinite(value)) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

// "low high" -> the pair, or none.
std::optional<std::pair<double, double>> parsePair(std::string_view text) {
    const auto low = parseNumber(text);
    if (!low) {
        return std::nullopt;
    }
    const auto high = parseNumber(text);
    if (!high || !trimmed(text).empty()) {
        return std::nullopt;
    }
    return std::pair{*low, *high};
}

std::optional<Quantity> kindOf(std::string_view key) {
    for (const Quantity q : kKinds) {
        if (limitKey(q) == key) {
            return q;
        }
    }
    return std::nullopt;
}

bool holds(const Band& band) {
    return band.warnLow <= band.passLow && band.passHigh <= band.warnHigh;
}

} // namespace

std::string_view limitKey(Quantity quantity) {
    switch (quantity) {
    case Quantity::AmplitudeX:
    case Quantity::AmplitudeY:
        return "amplitude";
    case Quantity::AmplitudeRatio:
        return "amplitude_ratio";
    case Quantity::OffsetX:
    case Quantity::OffsetY:
        return "offset";
    case Quantity::PhaseError:
        return "phase_error";
    case Quantity::RadiusMin:
        return "radius_min";
    case Quantity::RadiusMax:
        return "radius_max";
    case Quantity::SignalMin:
        return "signal_min";
    case Quantity::SignalMax:
        return "signal_max";
    }
    return {};
}

std::string limitsToText(const Limits& limits) {
    std::string text;
    for (const Quantity q : kKinds) {
        const Band& band = bandOf(limits, q);
        const std::string key(limitKey(q));
        text += key + ".pass = " + number(band.passLow) + " " + number(band.passHigh) + "\n";
        text += key + ".warn = " + number(band.warnLow) + " " + number(band.warnHigh) + "\n";
    }
    return text;
}

LimitsParse limitsFromText(std::string_view text, const Limits& start) {
    LimitsParse parse{start, {}};
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty()) {
            continue;
        }
        const auto fail = [&](const std::string& why) {
            parse.errors.push_back("line " + std::to_string(lineNumber) + ": " + why);
        };
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            fail("expected key = low high");
            continue;
        }
        const std::string_view key = trimmed(line.substr(0, equals));
        const auto dot = key.rfind('.');
        const auto kind = kindOf(key.substr(0, dot));
        const std::string_view which = dot == std::string_view::npos ? "" : key.substr(dot + 1);
        if (dot == std::string_view::npos || !kind || (which != "pass" && which != "warn")) {
            fail("unknown key \"" + std::string(key) + "\"");
            continue;
        }
        const auto pair = parsePair(line.substr(equals + 1));
        if (!pair) {
            fail("expected two numbers after \"" + std::string(key) + " =\"");
            continue;
        }
        if (pair->first > pair->second) {
            fail("the low limit of \"" + std::string(key) + "\" is above its high limit");
            continue;
        }
        Band& band = bandOf(parse.limits, *kind);
        if (which == "pass") {
            band.passLow = pair->first;
            band.passHigh = pair->second;
        } else {
            band.warnLow = pair->first;
            band.warnHigh = pair->second;
        }
    }
    for (const Quantity q : kKinds) {
        Band& band = bandOf(parse.limits, q);
        if (!holds(band)) {
            parse.errors.push_back("\"" + std::string(limitKey(q)) +
                                   "\": the warn limits must hold the pass limits");
            band = bandOf(start, q);
        }
    }
    return parse;
}

} // namespace orvex::alignment
