/*
 * Writes limits as key lines and reads them back over a given starting set. Both directions walk
 * the same two lists of keys, so a kind added to a list is written and understood alike. Reading
 * goes line by line and collects errors instead of stopping. Only after the last line is each band
 * checked as a whole, since its two lines may come in any order.
 */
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

// Returns a view into the same characters, valid as long as the text is. The '\r' is for lines
// that end in "\r\n".
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// to_chars without a precision writes the shortest form that reads back to the same double,
// independent of the locale.
std::string number(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Takes one number off the front of `text` and leaves the rest there, so calls can follow one
// another. from_chars does not skip blanks, hence the trimming first; infinity and NaN are
// refused.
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
    // Anything left after the second number spoils the line: "-2 2 5" is no pair.
    if (!high || !trimmed(text).empty()) {
        return std::nullopt;
    }
    return std::pair{*low, *high};
}

bool holds(const Band& band) {
    return band.warnLow <= band.passLow && band.passHigh <= band.warnHigh;
}

// The band a key names in `limits`, or none.
Band* bandNamed(Limits& limits, std::string_view key) {
    // The result points into `limits`, so writing through it changes the set being read. The keys
    // are compared whole and with case.
    for (const Quantity q : kKinds) {
        if (limitKey(q) == key) {
            return &bandOf(limits, q);
        }
    }
    for (const WholeLimit w : kWholeLimits) {
        if (limitKey(w) == key) {
            return &bandOf(limits, w);
        }
    }
    return nullptr;
}

void writeBand(std::string& text, std::string_view key, const Band& band) {
    text += std::string(key) + ".pass = " + number(band.passLow) + " " + number(band.passHigh) + "\n";
    text += std::string(key) + ".warn = " + number(band.warnLow) + " " + number(band.warnHigh) + "\n";
}

// Puts back `start`'s band where the warn interval does not hold the pass interval.
void keepWellFormed(Band& band, const Band& start, std::string_view key, std::vector<std::string>& errors) {
    if (!holds(band)) {
        errors.push_back("\"" + std::string(key) + "\": the warn limits must hold the pass limits");
        // Pass and warn go back together, as one of them alone could again clash with the other.
        band = start;
    }
}

} // namespace

// Both channels return one key, which is why kKinds lists only the x quantity of each pair.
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

std::string_view limitKey(WholeLimit limit) {
    switch (limit) {
    case WholeLimit::LineErrors:
        return "line_errors";
    case WholeLimit::RedDropouts:
        return "dropouts_red";
    case WholeLimit::YellowDropouts:
        return "dropouts_yellow";
    case WholeLimit::RecordsReceived:
        return "records_received";
    case WholeLimit::FigurePeriods:
        return "figure_periods";
    case WholeLimit::TravelPeriods:
        return "travel_periods";
    }
    return {};
}

std::string limitsToText(const Limits& limits) {
    std::string text;
    for (const Quantity q : kKinds) {
        writeBand(text, limitKey(q), bandOf(limits, q));
    }
    for (const WholeLimit w : kWholeLimits) {
        writeBand(text, limitKey(w), bandOf(limits, w));
    }
    return text;
}

LimitsParse limitsFromText(std::string_view text, const Limits& start) {
    // Starting from a full copy means that a key the text does not mention needs no handling.
    LimitsParse parse{start, {}};
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without '\n' takes all that is left, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Cutting at '#' comes before trimming, so a line with only a comment ends up empty and is
        // skipped. Without a '#', find returns npos and the whole line stays.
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
        // Splits at the last dot: "phase_error.pass" gives the band "phase_error" and the side
        // "pass". A key with no dot finds no band and is reported as unknown.
        const auto dot = key.rfind('.');
        Band* band = dot == std::string_view::npos ? nullptr : bandNamed(parse.limits, key.substr(0, dot));
        const std::string_view which = dot == std::string_view::npos ? "" : key.substr(dot + 1);
        if (band == nullptr || (which != "pass" && which != "warn")) {
            fail("unknown key \"" + std::string(key) + "\"");
            continue;
        }
        const auto pair = parsePair(line.substr(equals + 1));
        if (!pair) {
            fail("expected two numbers after \"" + std::string(key) + " =\"");
            continue;
        }
        // Equal limits are allowed; they leave a band of a single value.
        if (pair->first > pair->second) {
            fail("the low limit of \"" + std::string(key) + "\" is above its high limit");
            continue;
        }
        // A key given twice simply overwrites, so the later line counts.
        if (which == "pass") {
            band->passLow = pair->first;
            band->passHigh = pair->second;
        } else {
            band->warnLow = pair->first;
            band->warnHigh = pair->second;
        }
    }
    // Checking each line at once would refuse good text: with a warn band of -5 5, "pass = -10 10"
    // is wrong only until "warn = -20 20" follows.
    for (const Quantity q : kKinds) {
        keepWellFormed(bandOf(parse.limits, q), bandOf(start, q), limitKey(q), parse.errors);
    }
    for (const WholeLimit w : kWholeLimits) {
        keepWellFormed(bandOf(parse.limits, w), bandOf(start, w), limitKey(w), parse.errors);
    }
    return parse;
}

} // namespace orvex::alignment
