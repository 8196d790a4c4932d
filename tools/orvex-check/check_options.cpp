/*
 * Turns the command line into one of three results: filled-in options, a wish for help, or a usage
 * error with its message. parseArguments splits names from values and looks each name up in a
 * table, whose functions check the value and store it in the Options being built. The first
 * problem ends the parse. The help text is separate prose that repeats the limits, so a changed
 * range has to be changed there too.
 */
#include "check_options.h"

#include "ze70_registers.hpp"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace orvex::check {

namespace {

// The whole text must be the number. from_chars skips no blanks and takes no plus sign, "12x"
// stops before the end and is refused, and a value too large for int comes back as an error. "-5"
// does parse and is left to the callers' range checks.
std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// from_chars also accepts "inf" and "nan". The isfinite test is needed because NaN compares false
// with everything and would slip through a check such as `*s < 0.1 || *s > limit`.
std::optional<double> decimalNumber(const std::string& text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Applies one option's value; an error message when the value is out of its range.
using ValueOption = std::function<std::optional<std::string>(Options&, const std::string&)>;

// For "--port 0" this gives: --port takes a COM port number from 1 to 256, not "0".
std::optional<std::string> badValue(const std::string& option, const std::string& wanted,
                                    const std::string& value) {
    return option + " takes " + wanted + ", not \"" + value + "\"";
}

// Built on the first call and kept until the program ends, so iterators and references into it
// stay valid. The functions capture nothing; they write only to the Options they are handed. A new
// option that takes a value needs just an entry here and its help text.
const std::map<std::string, ValueOption>& valueOptions() {
    static const std::map<std::string, ValueOption> options{
        {"--port",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             const auto n = wholeNumber(v);
             if (!n || *n < 1 || *n > 256) {
                 return badValue("--port", "a COM port number from 1 to 256", v);
             }
             o.port = *n;
             return std::nullopt;
         }},
        {"--interpolation",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             const auto n = wholeNumber(v);
             // The limits come from the register constants while the message spells them out, so
             // both must change together.
             if (!n || *n < ze70::kMinInterpolation || *n > ze70::kMaxInterpolation) {
                 return badValue("--interpolation", "a whole number from 4 to 4096", v);
             }
             o.interpolation = *n;
             return std::nullopt;
         }},
        {"--frequency",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             const auto n = wholeNumber(v);
             // Covers both families. By the help text ZE70c takes only 1 to 6, but which
             // electronics are connected is not known while parsing, so 7 and 8 pass here.
             if (!n || *n < 1 || *n > 8) {
                 return badValue("--frequency", "an output frequency code from 1 to 8", v);
             }
             o.frequencyCode = *n;
             return std::nullopt;
         }},
        {"--capture",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             const auto s = decimalNumber(v);
             if (!s || *s < 0.1 || *s > kLongestCaptureSeconds) {
                 return badValue("--capture", "seconds from 0.1 to 600", v);
             }
             o.captureSeconds = *s;
             return std::nullopt;
         }},
        {"--profile",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             // Stored as given, even when empty; the file is not opened here.
             o.profile = v;
             return std::nullopt;
         }},
        {"--report",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             // An empty value can arrive through "--report=" or an empty argument.
             if (v.empty()) {
                 return badValue("--report", "a folder", v);
             }
             o.reportDir = v;
             return std::nullopt;
         }},
        {"--operator",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             o.operatorName = v;
             return std::nullopt;
         }},
        {"--axis",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             o.axis = v;
             return std::nullopt;
         }},
    };
    return options;
}

} // namespace

// Expects the arguments without the program name, since index 0 is already parsed as an option.
// When an option is repeated, the last value wins, but each one must be valid.
ParsedArguments parseArguments(const std::vector<std::string>& arguments) {
    Options options;
    bool portGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        // --name=value as well as --name value.
        if (const auto equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
            // Splits at the first equals sign, so "--axis=X=1" gives the name "--axis" and the
            // value "X=1". The value is copied before the name is shortened, because it is cut
            // from the same string.
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        // Wins over whatever follows and over a missing --port, but an error earlier on the line
        // has already been returned.
        if (name == "-h" || name == "--help") {
            return HelpWanted{};
        }
        // "--json=1" does not match here and is not in the table either, so it ends as an unknown
        // argument.
        if (name == "--json" && !value) {
            options.json = true;
            continue;
        }
        const auto option = valueOptions().find(name);
        if (option == valueOptions().end()) {
            // Quotes the argument as typed, because `name` may already have lost its "=value"
            // part.
            return UsageError{"unknown argument \"" + arguments[i] + "\""};
        }
        if (!value) {
            if (i + 1 >= arguments.size()) {
                return UsageError{name + " needs a value"};
            }
            // Takes the next argument whatever it looks like, and the increment keeps the loop
            // from parsing it again. So "--capture -1" reaches the range check, and "--port
            // --json" is refused because "--json" is not a number.
            value = arguments[++i];
        }
        if (const auto error = option->second(options, *value)) {
            return UsageError{*error};
        }
        portGiven = portGiven || name == "--port";
    }
    // Tested only after the loop, because --port may stand anywhere on the line.
    if (!portGiven) {
        return UsageError{"--port N is required"};
    }
    return options;
}

// The raw string is printed as laid out here, line breaks and column alignment included. A closing
// parenthesis directly followed by a double quote would end it early.
std::string helpText() {
    return R"(Usage: orvex-check --port N [--interpolation N] [--frequency CODE] [--capture SECONDS]
                   [--profile FILE] [--report DIR] [--operator NAME] [--axis NAME] [--json]

Checks the alignment of one encoder on ZE70 electronics without a window, for a production line:
identifies the electronics on COM N (38400 baud, then 9600), optionally sets the interpolation and
the output frequency and reads them back, captures the encoder signal and then the signal strength,
judges the alignment numbers against the profile's limits and prints a summary and the verdict.
Keep the scale moving through several signal periods while the check captures.

Options
  --port N              COM port number, 1..256 (required); COM N is the port map entry comN
                        in $XDG_CONFIG_HOME/orvex/ports, as for the program
  --interpolation N     set the interpolation to N, 4..4096, before capturing
  --frequency CODE      set the output frequency code before capturing: 1..6 on ZE70c
                        (7.2 MHz .. 225 kHz), 1..8 on ZE70x (7 = 12.5 MHz, 8 = 4.167 MHz)
  --capture SECONDS     how long each capture runs, 0.1..600 (default 2): the encoder signal
                        first, then the signal strength, so the check takes twice this
  --profile FILE        limits to judge against, as "key.pass = LOW HIGH" and
                        "key.warn = LOW HIGH" lines ('#' starts a comment); keys: amplitude,
                        amplitude_ratio, offset, phase_error, radius_min, radius_max,
                        signal_min, signal_max (amplitudes, offsets, radius and signal in
                        % of full scale, phase error in degrees). Keys not given keep the
                        default limits, which follow the signal gauge's bands
  --report DIR          write the captured data to DIR (created when missing):
                        COMN-encoder-signal.csv, COMN-signal-strength.csv and COMN-check.json
                        (the JSON object below), also when the check could not finish; and,
                        when it finished with a verdict, COMN-report.pdf, the installation
                        report the program prints (electronics, settings, alignment table,
                        verdict, Lissajous figure and signal along the travel). Needs no
                        display: without QT_QPA_PLATFORM the report is drawn offscreen
  --operator NAME       the operator named in COMN-report.pdf (default: empty)
  --axis NAME           the machine and axis named in COMN-report.pdf (default: empty)
  --json                print one JSON object on one line instead of the summary: port, baud,
                        electronics {type, version, msp_version, power_on_hours,
                        power_on_cycles}, interpolation, frequency_code, capture {...},
                        alignment {state, amplitude_x_pct, amplitude_y_pct, amplitude_ratio,
                        offset_x_pct, offset_y_pct, phase_error_deg, radius_min_pct,
                        radius_max_pct, signal_min_pct, signal_max_pct, ...}, grades,
                        verdict ("pass" or "fail"), failed and warned (names of quantities);
                        when the check cannot finish: port, error {code, reason}
  -h, --help            this text

Verdict
  Each quantity passes inside its pass limits, warns inside its warn limits and fails outside
  them. The check fails when a quantity fails, or when the encoder signal could not be measured
  (the scale did not move through a whole signal period: "signal_state" is then among the
  failed names). Warnings alone pass; they are listed under "warned".

Exit status
  0  pass
  1  fail (the failed quantities are named)
  2  no electronics on the port (the reason is printed: not in the port map, not connected,
     permission denied, in use by another program, not a serial port, no answer, unsupported)
  3  communication lost after the electronics were found, or a setting not read back as written
  4  bad arguments, an unreadable profile, a report folder that cannot be written, or a setting
     the electronics cannot take
)";
}

} // namespace orvex::check
