/*
 * Turns text into a list of time points and stops at the first bad line. readTimeScript() loads a
 * file and hands its text to parseTimeScript(), which reads the first column with parseNumber()
 * and leaves the second to the caller's parser. A result with an error has no points, so testing
 * the error is enough.
 */
#include "script_file.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace ze70sim {

namespace {

std::string_view trim(std::string_view s) {
    // Counting '\r' as blank lets files with CRLF line ends parse.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

} // namespace

std::optional<double> parseNumber(std::string_view text) {
    text = trim(text);
    if (text.empty()) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects "1.5x", where from_chars stops at the x; isfinite rejects "inf" and
    // "nan", which from_chars accepts.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

ScriptResult parseTimeScript(std::string_view text, const ValueParser& value) {
    ScriptResult result;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto split = line.find_first_of(" \t");
        const auto seconds = parseNumber(line.substr(0, split));
        // A line with one column fails without calling the parser. The value is all that follows
        // the first blank, so it may contain blanks itself.
        const auto v = split == std::string_view::npos ? std::nullopt : value(trim(line.substr(split)));
        if (!seconds || !v) {
            result.error = "line " + std::to_string(lineNumber) + ": expected \"seconds value\"";
            result.points.clear();
            return result;
        }
        // Equal times pass: 1, 1, 2 is accepted, while 1, 2, 1 fails at its third line.
        if (!result.points.empty() && *seconds < result.points.back().seconds) {
            result.error = "line " + std::to_string(lineNumber) + ": times must not go back";
            result.points.clear();
            return result;
        }
        result.points.push_back(TimePoint{*seconds, *v});
    }
    // Text holding only comments and blank lines is an error too.
    if (result.points.empty()) {
        result.error = "no points";
    }
    return result;
}

ScriptResult readTimeScript(const std::filesystem::path& file, const ValueParser& value) {
    std::ifstream in(file);
    if (!in) {
        return ScriptResult{{}, "cannot read " + file.string()};
    }
    std::ostringstream text;
    text << in.rdbuf();
    ScriptResult result = parseTimeScript(text.str(), value);
    if (!result.error.empty()) {
        result.error = file.string() + ": " + result.error;
    }
    return result;
}

} // namespace ze70sim
