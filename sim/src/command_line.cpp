/*
 * Turns the program's arguments into a CommandLine in one pass from left to right, and holds the
 * help text that describes them. run() hands each argument to option(), which takes the values it
 * needs through value(), integer() or number(); these move the shared index_ forward, so the
 * loop's own step lands on the next option name. The first failure puts its message in
 * result_.error and ends the pass, which leaves the config partly filled. Choices that depend on
 * two options are only noted in flags and settled after the loop, so --shape or --velocity may
 * stand before or after --motion.
 */
#include "command_line.hpp"

#include "script_file.hpp"

#include <charconv>
#include <chrono>
#include <functional>
#include <limits>
#include <map>

namespace ze70sim {

namespace {

// Reads the whole text as one integer, or gives nothing. std::from_chars does not accept a 0x
// prefix in base 16, so the prefix is cut off first: "0x0415" and "415" both give 1045. It also
// takes no leading space or plus sign, but does take a minus, so a negative number gets through
// here and is left to the caller's range check.
std::optional<long long> parseInteger(std::string_view text, int base) {
    if (base == 16 && (text.starts_with("0x") || text.starts_with("0X"))) {
        text.remove_prefix(2);
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // A number too large for long long arrives as an error code, and trailing characters show as
    // an end short of the text, so "12a" is refused instead of being read as 12. A bare "0x" is
    // empty after the prefix is cut and is refused too.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Names are tried before numbers, so both spellings end as an amplitude in the same A/D units. The
// level options, the zone level and the level script all read through this function, which keeps
// their accepted values the same.
std::optional<double> parseLevel(std::string_view text) {
    if (const auto name = parseLevelName(text)) {
        return levelAmplitude(*name);
    }
    const auto number = parseNumber(text);
    if (!number || *number < 0.0 || *number > 2047.0) {
        return std::nullopt;
    }
    return number;
}

// Sizes of a motion asked for without one.
constexpr double kDefaultAmplitude = 2.0; // periods
// Applies only while velocityGiven_ is false, so an explicit --velocity 0 stays 0.
constexpr double kDefaultVelocity = 1.0;  // periods per second

// Serves one parse: run() consumes index_ and the flags and nothing resets them. The argument
// vector is held by reference and must outlive the parser.
class Parser {
public:
    explicit Parser(const std::vector<std::string>& args) : args_(args) {}

    CommandLine run();

private:
    // Returns false so that a caller can record the message and report failure in one return
    // statement. It overwrites the message stored before, so it must be the last thing done on a
    // failing path.
    bool fail(const std::string& message) {
        result_.error = message;
        return false;
    }
    // The value after option `name`, or an error.
    std::optional<std::string> value(const std::string& name) {
        // Whatever follows the option is taken as its value, even when it starts with a dash.
        // Negative numbers depend on this, as in --offset-x -5, and it also means that "--port
        // --type" reads "--type" as the port and fails there as an invalid value.
        if (index_ + 1 >= args_.size()) {
            fail(name + " needs a value");
            return std::nullopt;
        }
        return args_[++index_];
    }
    // Takes the next argument and checks it against low..high, both included. On failure `out`
    // keeps its old value and the error is already set, so callers only pass the result on. The
    // limits also protect the narrowing casts that follow in option(): a new option must choose
    // them to fit its target type.
    bool integer(const std::string& name, long long low, long long high, int base, long long& out) {
        const auto text = value(name);
        if (!text) {
            return false;
        }
        const auto v = parseInteger(*text, base);
        if (!v || *v < low || *v > high) {
            return fail(name + ": \"" + *text + "\" is not a valid value");
        }
        out = *v;
        return true;
    }
    // Works as integer() does, for decimals. Here `out` is usually the config field itself, so a
    // rejected value leaves the field at what it was before.
    bool number(const std::string& name, double low, double high, double& out) {
        const auto text = value(name);
        if (!text) {
            return false;
        }
        const auto v = parseNumber(*text);
        if (!v || *v < low || *v > high) {
            return fail(name + ": \"" + *text + "\" is not a valid value");
        }
        out = *v;
        return true;
    }
    bool option(const std::string& name);

    const std::vector<std::string>& args_;
    std::size_t index_ = 0;
    CommandLine result_;
    // This flag, and the two for amplitude and velocity below, record that an option was given.
    // The stored numbers cannot tell that, since a user may ask for exactly the value a default
    // has.
    bool portGiven_ = false;
    // Kept as text until run() picks the motion kind. It has no effect unless --motion backforth
    // is given as well.
    std::string shape_ = "sine";
    bool backAndForth_ = false;
    bool amplitudeGiven_ = false;
    bool velocityGiven_ = false;
};

// Stands for "no upper limit" where number() wants a range. An infinite value compares greater
// than this and is therefore still refused.
constexpr double kHuge = std::numeric_limits<double>::max();

// Handles one option together with its values and returns true when parsing may go on. Each false
// return comes with result_.error set, by fail() here or inside the value readers; run() relies on
// that, because it stops without adding a message of its own.
bool Parser::option(const std::string& name) {
    Config& c = result_.config;
    // Starts at 0 and stays 0 when integer() fails, so the branches below can store it before they
    // look at the outcome. A failed option then leaves 0 in its field, which does no harm only
    // because the pass ends there with an error.
    long long i = 0;
    if (name == "--help" || name == "-h") {
        result_.help = true;
        return true;
    }
    if (name == "--port") {
        portGiven_ = integer(name, 1, 256, 10, i);
        c.port = static_cast<int>(i);
        return portGiven_;
    }
    if (name == "--port-dir") {
        const auto v = value(name);
        if (v) {
            c.portMapDir = *v;
        }
        return v.has_value();
    }
    if (name == "--type") {
        const auto v = value(name);
        if (v && (*v == "c" || *v == "x")) {
            c.type = *v == "c" ? ze70::ElectronicsType::ZE70c : ze70::ElectronicsType::ZE70x;
            return true;
        }
        // With no value, v is empty, the && stops before fail(), and the "needs a value" message
        // set by value() survives. Calling fail() unconditionally would replace it with the less
        // helpful one. The same form is used for --baud and --shape.
        return v && fail("--type: expected c or x");
    }
    if (name == "--baud") {
        const auto v = value(name);
        // The speeds are compared as text, so only these exact spellings pass; "09600" is refused.
        if (v && (*v == "38400" || *v == "9600")) {
            c.baud = *v == "9600" ? 9600 : 38400;
            return true;
        }
        return v && fail("--baud: expected 38400 or 9600");
    }
    if (name == "--version") {
        // Read in base 16 with or without 0x: "0415" is 0x0415, not decimal 415. The upper limit
        // 0xFFFF is what makes the cast to 16 bits lossless.
        const bool ok = integer(name, 0, 0xFFFF, 16, i);
        c.versionRegister = static_cast<uint16_t>(i);
        return ok;
    }
    if (name == "--msp-version") {
        const bool ok = integer(name, 0, 0xFFFF, 16, i);
        c.controllerVersion = static_cast<uint16_t>(i);
        return ok;
    }
    if (name == "--motion") {
        const auto v = value(name);
        if (!v) {
            return false;
        }
        if (*v == "still") {
            c.motion.kind = MotionKind::Still;
        } else if (*v == "constant") {
            c.motion.kind = MotionKind::Constant;
        } else if (*v == "backforth") {
            // The kind is not set yet, because --shape may still follow; run() turns this flag
            // into sine or triangle after the last argument.
            backAndForth_ = true;
        } else if (*v == "script") {
            // The file name is a second value of the same option. The longer name passed here only
            // serves the message, which then reads "--motion script needs a value".
            const auto file = value("--motion script");
            if (!file) {
                return false;
            }
            ScriptResult script = readTimeScript(*file, parseNumber);
            if (!script.error.empty()) {
                return fail("--motion script: " + script.error);
            }
            c.motion.kind = MotionKind::Script;
            // The points are moved out only after the error check, so a script that could not be
            // read never replaces the motion already in the config.
            c.motion.script = std::move(script.points);
        } else {
            return fail("--motion: expected still, constant, backforth or script FILE");
        }
        return true;
    }
    if (name == "--shape") {
        const auto v = value(name);
        if (v && (*v == "sine" || *v == "triangle")) {
            shape_ = *v;
            return true;
        }
        return v && fail("--shape: expected sine or triangle");
    }
    if (name == "--position") {
        return number(name, -1e8, 1e8, c.motion.start);
    }
    if (name == "--velocity") {
        // Set before the number is checked, which is harmless: if the number is bad, parsing stops
        // before run() looks at the flag.
        velocityGiven_ = true;
        return number(name, -1e6, 1e6, c.motion.velocity);
    }
    if (name == "--amplitude") {
        amplitudeGiven_ = true;
        return number(name, 0.0, 1e8, c.motion.amplitude);
    }
    if (name == "--cycle") {
        // The lower limit of one millisecond keeps a zero or negative cycle time out of the
        // motion.
        return number(name, 1e-3, kHuge, c.motion.cycleSeconds);
    }
    if (name == "--level") {
        const auto v = value(name);
        if (!v) {
            return false;
        }
        const auto amplitude = parseLevel(*v);
        if (!amplitude) {
            return fail("--level: expected over, optimal, good, marginal, poor or an amplitude 0..2047");
        }
        c.signal.amplitude = *amplitude;
        return true;
    }
    if (name == "--level-y") {
        const auto v = value(name);
        if (!v) {
            return false;
        }
        const auto amplitude = parseLevel(*v);
        if (!amplitude) {
            return fail("--level-y: expected over, optimal, good, marginal, poor or an amplitude 0..2047");
        }
        c.signal.amplitudeY = *amplitude;
        return true;
    }
    if (name == "--zone") {
        SignalZone zone;
        // Takes three arguments in the order START, END, LEVEL. The || stops at the first bad
        // number, so the message names the value that is wrong and a later one cannot overwrite
        // it.
        if (!number("--zone START", -1e8, 1e8, zone.start) || !number("--zone END", -1e8, 1e8, zone.end)) {
            return false;
        }
        const auto v = value("--zone LEVEL");
        if (!v) {
            return false;
        }
        const auto level = parseLevel(*v);
        if (!level) {
            return fail("--zone: expected START END LEVEL, LEVEL as for --level");
        }
        // END does not belong to the zone, so START 5 with END 5 would cover nothing; it is
        // refused along with reversed limits.
        if (zone.end <= zone.start) {
            return fail("--zone: END must lie beyond START");
        }
        zone.level = *level;
        // Zones are added in the order given, and that order has a meaning: where zones overlap,
        // the later one wins. Do not sort them or merge them here.
        c.signal.zones.push_back(zone);
        return true;
    }
    if (name == "--corrected") {
        c.signal.corrected = true;
        return true;
    }
    if (name == "--sent-log") {
        const auto v = value(name);
        // An empty sentLog means that nothing is logged, so an empty name would silently turn the
        // log off instead of failing.
        if (v && v->empty()) {
            return fail("--sent-log: expected a file name");
        }
        if (v) {
            result_.sentLog = *v;
        }
        return v.has_value();
    }
    if (name == "--level-script") {
        const auto file = value(name);
        if (!file) {
            return false;
        }
        // Passing parseLevel lets each line of the file use a level name or a number, with the
        // same 0..2047 limit as --level.
        ScriptResult script = readTimeScript(*file, parseLevel);
        if (!script.error.empty()) {
            return fail("--level-script: " + script.error);
        }
        c.signal.amplitudeScript = std::move(script.points);
        return true;
    }
    if (name == "--noise") {
        return number(name, 0.0, 2047.0, c.signal.noise);
    }
    if (name == "--offset-x") {
        return number(name, -2047.0, 2047.0, c.signal.offsetX);
    }
    if (name == "--offset-y") {
        return number(name, -2047.0, 2047.0, c.signal.offsetY);
    }
    if (name == "--phase-error") {
        return number(name, -180.0, 180.0, c.signal.phaseErrorDegrees);
    }
    if (name == "--index") {
        return number(name, -1e8, 1e8, c.indexPosition);
    }
    if (name == "--index-width") {
        return number(name, 0.0, 1e8, c.indexHalfWidth);
    }
    if (name == "--centring-time") {
        return number(name, 0.0, 3600.0, c.centringSeconds);
    }
    if (name == "--interpolation") {
        // The limits come from the same constants to which the electronics clamp the value at
        // power-on, so a value accepted here is not changed there.
        const bool ok = integer(name, ze70::kMinInterpolation, ze70::kMaxInterpolation, 10, i);
        c.interpolation = static_cast<int>(i);
        return ok;
    }
    if (name == "--frequency") {
        const bool ok = integer(name, 0, 15, 10, i);
        c.frequencyRegister = static_cast<uint16_t>(i);
        return ok;
    }
    if (name == "--silent-after") {
        // The limit is that of int, the type of the field, so the cast below cannot overflow.
        const bool ok = integer(name, 0, std::numeric_limits<int>::max(), 10, i);
        c.faults.silentAfterFrames = static_cast<int>(i);
        return ok;
    }
    if (name == "--fault-at") {
        return number(name, 0.0, kHuge, c.faults.startSeconds);
    }
    if (name == "--disconnect-after") {
        return number(name, 0.0, kHuge, c.faults.disconnectAfterSeconds);
    }
    if (name == "--reconnect-after") {
        return number(name, 0.0, kHuge, c.faults.reconnectAfterSeconds);
    }
    if (name == "--drop") {
        return number(name, 0.0, 1.0, c.faults.dropProbability);
    }
    if (name == "--corrupt") {
        return number(name, 0.0, 1.0, c.faults.corruptProbability);
    }
    if (name == "--seed") {
        // The number goes through a signed 64-bit integer, so seeds stop at 2^63 - 1 although the
        // field is an unsigned 64-bit one.
        const bool ok = integer(name, 0, std::numeric_limits<long long>::max(), 10, i);
        c.seed = static_cast<uint64_t>(i);
        return ok;
    }
    if (name == "--latency") {
        // The config stores a std::chrono duration, so the whole number read here gets its unit,
        // milliseconds, in the next statement.
        const bool ok = integer(name, 0, 1000, 10, i);
        c.answerLatency = std::chrono::milliseconds(i);
        return ok;
    }
    if (name == "--no-pacing") {
        c.pacing = false;
        return true;
    }
    // Reached by any argument that matches no option, including a stray word without dashes: there
    // are no positional arguments.
    return fail("unknown option " + name + " (see --help)");
}

// Runs the pass, then fills in what depends on several options. The checks after the loop see only
// arguments that were each valid, so result_.error is still empty when they start.
CommandLine Parser::run() {
    for (index_ = 0; index_ < args_.size(); ++index_) {
        if (!option(args_[index_])) {
            return result_;
        }
        // Help ends the pass at once and skips the check for --port, so --help works alone. What
        // comes after it is not looked at, but a mistake before it is still reported as an error.
        if (result_.help) {
            return result_;
        }
    }
    // A motion asked for moves: without its size it takes a few signal periods a second.
    MotionConfig& motion = result_.config.motion;
    // The shape is known only now. The amplitude default depends on the flag and not on a value of
    // 0, so "--motion backforth --amplitude 0" keeps 0 and the scale stands at its centre.
    if (backAndForth_) {
        motion.kind = shape_ == "triangle" ? MotionKind::Triangle : MotionKind::Sine;
        if (!amplitudeGiven_) {
            motion.amplitude = kDefaultAmplitude;
        }
    }
    // Tested on the final kind, so that --motion backforth, which has just replaced the kind, does
    // not pick up a velocity.
    if (motion.kind == MotionKind::Constant && !velocityGiven_) {
        motion.velocity = kDefaultVelocity;
    }
    if (!portGiven_) {
        // Only one message is kept, and a missing port comes first. The fault options accept
        // nothing below 0, so a negative time means that the option was not given; 0 is a real
        // time and counts as given.
        result_.error = "--port N is required (see --help)";
    } else if (result_.config.faults.reconnectAfterSeconds >= 0.0 &&
               result_.config.faults.disconnectAfterSeconds < 0.0) {
        result_.error = "--reconnect-after needs --disconnect-after";
    }
    return result_;
}

} // namespace

// Bad arguments are reported in the result's error text and not thrown. Look at error first and
// then at help: in both cases the config may be incomplete, and the port may be missing. The
// parser lives only for this call, so its reference to args stays valid.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
    return Parser(args).run();
}

// The ranges and defaults in this text are written by hand and repeat those in option(), in the
// constants above and in the config, so a change there needs the same change here. It is a raw
// string: the \n in the awk example reaches the user as typed, and a closing parenthesis directly
// before a double quote would end the literal.
std::string usageText() {
    return R"(Usage: ze70sim --port N [options]

Simulates ZE70c or ZE70x interpolating electronics with an encoder behind a pseudo-terminal.
The pseudo-terminal is published in the port map as the symbolic link "comN" in the directory
$XDG_CONFIG_HOME/orvex/ports (default ~/.config/orvex/ports; created when missing; an existing
entry is replaced). A program then opens COM N through the port map. The link is removed when
ze70sim ends on SIGINT or SIGTERM.

Line
  --port N              COM port number to publish, 1..256 (required)
  --port-dir DIR        publish in DIR instead of the port map directory
  --baud 38400|9600     the only line speed answered (default 38400); requests at another
                        speed are line noise and get no answer
  --no-pacing           answer at once instead of at the line rate (11 bits a byte);
                        streamed records still follow each other at the line rate
  --latency MS          start every answer MS milliseconds later, 0..1000 (default 0), as a
                        USB serial adapter's latency timer holds received bytes (16 ms by
                        default on common chips, 1 ms at low latency)

Electronics
  --type c|x            ZE70c (default) or ZE70x
  --version HEX         version register 0x20 (default 0415 for c, 0421 for x)
  --msp-version HEX     controller firmware version (default 0210)
  --interpolation N     interpolation at power-on, 4..4096 (default 4096)
  --frequency CODE      output frequency code at power-on, 0..15 (default 1)

Encoder (positions in signal periods, times in seconds)
  --motion still|constant|backforth|script FILE
                        how the scale moves (default still); a script FILE holds
                        "seconds position" lines, linear in between
  --shape sine|triangle back-and-forth shape (default sine)
  --position P          position at start, the centre of a back-and-forth (default 0)
  --velocity V          periods per second for constant motion (default 1)
  --amplitude A         back-and-forth amplitude in periods (default 2)
  --cycle S             back-and-forth cycle time (default 2)
  --index POS           index position (default 0)
  --index-width W       the index window is POS +/- W (default 0.25)
  --centring-time S     index centring lasts S seconds (default 1)

Signal
  --level over|optimal|good|marginal|poor|NUMBER
                        signal amplitude: a named level lands in the middle of its band of the
                        program's gauge; a NUMBER is the amplitude in A/D units 0..2047
                        (default optimal)
  --level-y LEVEL       amplitude of the y channel (yAD), as --level (default: as x): an
                        amplitude mismatch; level scripts and zones scale y with x
  --level-script FILE   "seconds level" lines (level as above), linear in between; two lines
                        at the same time make a step, so four lines make a dip of exact length
  --zone START END LEVEL
                        the signal level while the scale is from START up to END periods (END
                        not included): a dirty or damaged stretch of scale; repeatable, the last
                        zone given wins where zones overlap; a level script scales LEVEL as it
                        scales --level
  --noise SD            Gaussian noise on each channel, standard deviation in A/D units
                        (default 0); drawn from --seed, so equal seeds give equal noise
  --offset-x V, --offset-y V
                        offset of the xAD or the yAD channel in A/D units,
                        -2047..2047 (default 0); full scale is 2048, so 1 % is 20.48
  --phase-error DEG     phase error of the y channel in degrees, -180..180 (default 0):
                        yAD = Ay sin(theta + DEG) while xAD = Ax cos theta; 180 (or near
                        it) is one channel inverted
  --corrected           the electronics correct gain, offset and phase before they form the
                        angle and Mag: registers 50..54 (GainX, OffsetX, GainY, OffsetY, Phase)
                        are set at power-on to what the signal needs and a write changes them

  What the electronics form their values from:
    xAD, yAD            always the raw pair: offsets, mismatch, phase error and noise included
    Mag (26), angle (67 and 27: position bits 0..11, 6A) and the counter
                        without --corrected: the raw pair xAD, yAD, so offsets, amplitude
                        mismatch and phase error also show as an interpolation error in the
                        counter (the noise does not); Mag = |(xAD, yAD)| x 1.646
                        with --corrected: the corrected pair
                          xc = (x - OffsetX) GainX
                          yc = ((y - OffsetY) GainY - xc sin P) / cos P
                        gains 8000 = 1.0, offsets in signed A/D units, P in signed
                        hundredths of a degree; Mag = |(xc, yc)| x 1.646
    inverted channel    with a phase error beyond +/-90 degrees the pair turns against the
                        motion, and the electronics count from what they see: the angle and the
                        counter run backwards while the scale moves forwards. A correction never
                        turns a channel back (its gains are positive); it straightens only the
                        rest of the phase error (180 - DEG), and the counting stays reversed
    counter             follows the scale at any speed: the output frequency (--frequency)
                        limits only the quadrature output, never the position registers
    status alarms       judge the amplitude of the pair the electronics work with

Faults (times in seconds from the start)
  --silent-after N      answer N request frames, then nothing: no answers, no syncs and no
                        more records of a running stream
  --drop P              lose each byte sent with probability P
  --corrupt P           flip a bit in each byte sent with probability P
  --fault-at S          --silent-after, --drop and --corrupt begin S seconds after the start
                        (frames counted from then); until then the line is clean, so a
                        program can find the electronics and reach a display first
  --disconnect-after S  close the pseudo-terminal after S seconds, as an unplugged adapter:
                        the port map entry stays and points at nothing
  --reconnect-after S   S seconds after each disconnect, open a new pseudo-terminal and
                        publish it under the same COM number
  --seed S              seed for noise and faults (default 1): equal seeds, equal runs

Record of the line
  --sent-log FILE       write every record, reply and acknowledge sent to FILE as CSV, one
                        line each, while the line runs; the header names the columns:
                          sequence        0, 1, 2, ... in the order sent
                          kind            record, reply or ack
                          seconds         when its first byte starts on the line (seconds
                                          since the start, the simulator's clock)
                          end_seconds     when its last byte has arrived at the far end
                          sampled_seconds when its values were taken (a record: = seconds)
                          command         the request's command (a record: the stream start's)
                          registers       a record's register list, hex
                          request         a reply's or acknowledge's request payload, hex
                          values          a record's values, or a reply's data as 16-bit words
                                          low byte first, hex
                          bytes_on_line   bytes that had their time on the line / bytes in
                                          the item (fewer when a stop cut it)
                          position_periods, velocity (periods/s), level_x, level_y (A/D
                                          units), counts: the truth at sampled_seconds
                          dropped         byte offsets the line lost
                          corrupted       OFFSET:BYTE for each byte sent changed, hex
                        bytes lost because the program did not read its port are counted only

Examples
  A dirty stretch of scale passed back and forth, 20 periods each way in 4 s:
    ze70sim --port 3 --motion backforth --amplitude 20 --cycle 4 --zone 5 7 poor
  Dips to "poor" for 8 ms every 100 ms for a minute (use 0 instead of poor for no signal):
    awk 'BEGIN { for (t = 0.05; t < 60; t += 0.1)
                 printf "%.3f optimal\n%.3f poor\n%.3f poor\n%.3f optimal\n", t, t, t + 0.008, t + 0.008 }' > dips
    ze70sim --port 3 --motion backforth --amplitude 20 --cycle 4 --level-script dips
  Fast motion, 100 mm/s at a 20 um pitch:   ze70sim --port 3 --motion constant --velocity 5000
  One channel inverted:                     ze70sim --port 3 --motion constant --phase-error 180
  A misaligned head the electronics correct:
    ze70sim --port 3 --offset-x 150 --level-y 800 --phase-error 20 --corrected
  The ground truth for a test:              ze70sim --port 3 --sent-log sent.csv

  -h, --help            this text
)";
}

} // namespace ze70sim
