// The command line of orvex-check: what to check and how to report it, or why the arguments cannot
// be used.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orvex::check {

struct Options {
    int port = 0;
    std::optional<int> interpolation; // 4..4096: written, then read back
    std::optional<int> frequencyCode; // 1..8: written, then read back (the type may allow fewer)
    double captureSeconds = 2.0;      // each of the two captures
    std::optional<std::string> profile;
    std::optional<std::string> reportDir;
    std::string operatorName; // named in the printable report; may stay empty
    std::string axis;         // machine and axis, named in the printable report; may stay empty
    bool json = false;
};

struct HelpWanted {};

// Why the arguments cannot be used, in a sentence that names the argument.
struct UsageError {
    std::string message;
};

using ParsedArguments = std::variant<Options, HelpWanted, UsageError>;

// `arguments` without the program name.
ParsedArguments parseArguments(const std::vector<std::string>& arguments);

// The --help text.
std::string helpText();

inline constexpr double kLongestCaptureSeconds = 600.0;

} // namespace orvex::check
