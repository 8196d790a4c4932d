#include "link/files/data_file_parser.h"

#include "core/number_format.h"
#include "link/files/data_file_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace orvex::files {
namespace {

// Lines of the text, each without its line end (CR LF, or LF alone).
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    std::optional<std::string_view> next() {
        if (pos_ >= text_.size()) {
            return std::nullopt;
        }
        const std::size_t end = std::min(text_.find('\n', pos_), text_.size());
        std::string_view line = text_.substr(pos_, end - pos_);
        ended_ = end < text_.size();
        pos_ = end + 1;
        ++number_;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        return line;
    }

    // Number of the line last returned, counting from 1.
    int number() const { return number_; }
    // The line last returned was closed by a line end (not cut off by the end of the text).
    bool ended() const { return ended_; }
    // Only blanks and line ends follow the line last returned.
    bool restIsBlank() const { return pos_ > lastContent_; }

private:
    static std::size_t lastContentOf(std::string_view text) {
        const std::size_t last = text.find_last_not_of(" \t\r\n"); // as isBlankLine, and line ends
        return last == std::string_view::npos ? 0 : last;
    }

    std::string_view text_;
    std::size_t lastContent_ = lastContentOf(text_);
    std::size_t pos_ = 0;
    int number_ = 0;
    bool ended_ = false;
};

// Position: a count relative to the zero offset. UInt16: a raw register value. Real: a finite
// single-precision value. Interval: seconds from the previous sample.
enum class FieldType { Position, UInt16, Real, Interval };

// A position is a 30-bit reading less a 30-bit zero offset: live data never holds a count beyond
// these. Anything larger can only come from a damaged or crafted file, and would overflow the plots'
// range arithmetic (the count one beyond, 5 % beyond).
constexpr long long kMaxFilePosition = (1LL << 30) - 1;

struct Field {
    const char* name;
    FieldType type;
};

constexpr int kMaxFields = 5;
using FieldList = std::array<Field, kMaxFields>;
// One parsed row. Every field value is held exactly: integers of at most 31 bits, floats.
using Row = std::array<double, kMaxFields>;

constexpr std::array<FieldList, link::kDataSetCount> kFields = {{
    {{{"Pos", FieldType::Position},
      {"xAD", FieldType::UInt16},
      {"yAD", FieldType::UInt16},
      {"Status", FieldType::UInt16},
      {"Time", FieldType::Interval}}},
    {{{"xAD", FieldType::UInt16},
      {"yAD", FieldType::UInt16},
      {"Mag", FieldType::UInt16},
      {"Angle", FieldType::UInt16},
      {"Time", FieldType::Interval}}},
    {{{"Pos", FieldType::Position},
      {"xAD", FieldType::UInt16},
      {"yAD", FieldType::UInt16},
      {"Time", FieldType::Interval}}},
    {{{"Pos", FieldType::Position}, {"Vel", FieldType::Real}, {"Time", FieldType::Interval}}},
}};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Blank or tab characters only; a stray carriage return (a doubled line end) counts as blank too.
constexpr std::string_view kBlankLineCharacters = " \t\r";

bool isBlankLine(std::string_view line) {
    return line.find_first_not_of(kBlankLineCharacters) == std::string_view::npos;
}

std::optional<long long> parseInteger(std::string_view token, long long min, long long max) {
    if (!token.empty() && token.front() == '+') {
        token.remove_prefix(1);
        if (!token.empty() && token.front() == '-') {
            return std::nullopt;
        }
    }
    long long value = 0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (token.empty() || result.ec != std::errc() || result.ptr != token.data() + token.size() ||
        value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

// A number that a single-precision field can hold: finite once rounded to a float. The text of the
// largest float, written with fewer digits (a velocity has 12), lies a little above it and still
// rounds to it: it is read as that float, so a saved file loads back.
std::optional<float> parseReal(std::string_view token) {
    constexpr auto largest = static_cast<double>(std::numeric_limits<float>::max());
    constexpr double roundsToInfinity = largest + 0x1p103; // half a float step above the largest
    const auto value = core::numfmt::parseNumber(token);
    if (!value || !(std::fabs(*value) < roundsToInfinity)) {
        return std::nullopt;
    }
    return static_cast<float>(std::clamp(*value, -largest, largest));
}

// Intervals in seconds. Live data holds far shorter ones; with this bound the ring's intervals add
// up to a finite total time (what the replay shows) whatever they are, and a bound of few digits
// stays a bound when a loaded interval is saved again with 5 significant digits.
constexpr double kMaxFileInterval = 1e30;

std::optional<float> parseInterval(std::string_view token) {
    const auto value = core::numfmt::parseNumber(token);
    if (!value || !(std::fabs(*value) <= kMaxFileInterval)) {
        return std::nullopt;
    }
    return static_cast<float>(*value);
}

std::string describe(FieldType type) {
    switch (type) {
    case FieldType::Position:
        return "a whole number from " + std::to_string(-kMaxFilePosition) + " to " +
               std::to_string(kMaxFilePosition);
    case FieldType::UInt16:
        return "a whole number from 0 to 65535";
    case FieldType::Real:
        return "a number";
    case FieldType::Interval:
        return "a number of seconds from -1E30 to 1E30";
    }
    return {};
}

std::optional<double> readField(std::string_view token, FieldType type) {
    switch (type) {
    case FieldType::Position:
        if (auto v = parseInteger(token, -kMaxFilePosition, kMaxFilePosition)) {
            return static_cast<double>(*v);
        }
        break;
    case FieldType::UInt16:
        if (auto v = parseInteger(token, 0, 65535)) {
            return static_cast<double>(*v);
        }
        break;
    case FieldType::Real:
        if (auto v = parseReal(token)) {
            return static_cast<double>(*v);
        }
        break;
    case FieldType::Interval:
        if (auto v = parseInterval(token)) {
            return static_cast<double>(*v);
        }
        break;
    }
    return std::nullopt;
}

// What one line of the rows section holds, read as a row.
struct RowReading {
    int present = 0;               // fields in the line; at most one more than a row has is counted
    std::optional<int> unreadable; // the first field that is not a value of its type
};

// Splits a row at blanks and reads each field into `row`.
RowReading readRow(std::string_view line, const FieldList& fields, int fieldCount, Row& row) {
    RowReading reading;
    std::size_t pos = 0;
    while (reading.present <= fieldCount) {
        while (pos < line.size() && isBlank(line[pos])) {
            ++pos;
        }
        if (pos >= line.size()) {
            break;
        }
        std::size_t end = pos;
        while (end < line.size() && !isBlank(line[end])) {
            ++end;
        }
        const int index = reading.present++;
        if (index < fieldCount && !reading.unreadable) {
            const auto slot = static_cast<std::size_t>(index);
            if (const auto value = readField(line.substr(pos, end - pos), fields[slot].type)) {
                row[slot] = *value;
            } else {
                reading.unreadable = index;
            }
        }
        pos = end;
    }
    return reading;
}

// Why the row cannot be used, naming the line and the field; nothing for a good row.
std::optional<std::string> rowError(const RowReading& reading, int lineNumber, const FieldList& fields,
                                    int fieldCount) {
    const std::string where = "Line " + std::to_string(lineNumber) + ": ";
    if (reading.unreadable) {
        const Field& field = fields[static_cast<std::size_t>(*reading.unreadable)];
        return where + field.name + " is not " + describe(field.type);
    }
    if (reading.present > fieldCount) {
        return where + "more than " + std::to_string(fieldCount) + " fields in a row";
    }
    if (reading.present < fieldCount) {
        return where + "a row needs " + std::to_string(fieldCount) + " fields, it has " +
               std::to_string(reading.present);
    }
    return std::nullopt;
}

// A file cut short (a full disk, an interrupted copy) ends in part of a row: fewer fields than a
// row has, the last of them possibly cut within its number; or all fields with the last one cut
// within its number and no line end after it. Anything else wrong with the last row is a damaged
// row like any other.
bool looksCutOff(const RowReading& reading, int fieldCount, bool lineEnded) {
    if (reading.present > fieldCount) {
        return false;
    }
    const bool onlyLastPresentUnreadable = !reading.unreadable || *reading.unreadable == reading.present - 1;
    if (reading.present < fieldCount) {
        return onlyLastPresentUnreadable;
    }
    return !lineEnded && reading.unreadable && onlyLastPresentUnreadable;
}

int32_t asInt32(double v) {
    return static_cast<int32_t>(v);
}
uint16_t asUInt16(double v) {
    return static_cast<uint16_t>(v);
}
float asFloat(double v) {
    return static_cast<float>(v);
}

void storeRow(link::SetupStatusRing& ring, std::size_t slot, const Row& row) {
    ring.position[slot] = asInt32(row[0]);
    ring.xAD[slot] = asUInt16(row[1]);
    ring.yAD[slot] = asUInt16(row[2]);
    ring.status[slot] = asUInt16(row[3]);
    ring.interval[slot] = asFloat(row[4]);
}

void storeRow(link::EncoderSignalRing& ring, std::size_t slot, const Row& row) {
    ring.xAD[slot] = asUInt16(row[0]);
    ring.yAD[slot] = asUInt16(row[1]);
    ring.mag[slot] = asUInt16(row[2]);
    ring.angle[slot] = asUInt16(row[3]);
    ring.interval[slot] = asFloat(row[4]);
}

void storeRow(link::SignalStrengthRing& ring, std::size_t slot, const Row& row) {
    ring.position[slot] = asInt32(row[0]);
    ring.xAD[slot] = asUInt16(row[1]);
    ring.yAD[slot] = asUInt16(row[2]);
    ring.interval[slot] = asFloat(row[3]);
}

void storeRow(link::PositionVelocityRing& ring, std::size_t slot, const Row& row) {
    ring.position[slot] = asInt32(row[0]);
    ring.velocity[slot] = asFloat(row[1]);
    ring.interval[slot] = asFloat(row[2]);
}

// Puts the checked rows into the ring and sets its state as after a load.
template <typename Ring>
void commit(Ring& ring, const std::vector<Row>& rows) {
    float totalTime = 0.0f;
    for (std::size_t slot = 0; slot < rows.size(); ++slot) {
        storeRow(ring, slot, rows[slot]);
        totalTime += ring.interval[slot];
    }
    const auto count = static_cast<int>(rows.size());
    link::RingState& state = ring.state;
    // A file that fills every slot leaves the ring full with its next slot at 0, so the write index
    // always names a slot.
    state.writeIndex = count == Ring::N ? 0 : count;
    state.ringFull = count == Ring::N;
    state.loadedFromFile = true;
    state.replayTime = 0.0f;
    state.backLimit = count;
    state.backCount = count;
    state.replayIndex = 0;
    state.totalTime = totalTime;
}

int ringSlots(link::DataSet kind) {
    switch (kind) {
    case link::DataSet::SetupStatus:
        return link::SetupStatusRing::N;
    case link::DataSet::EncoderSignal:
        return link::EncoderSignalRing::N;
    case link::DataSet::SignalStrength:
        return link::SignalStrengthRing::N;
    case link::DataSet::PositionVelocity:
        return link::PositionVelocityRing::N;
    }
    return 0;
}

std::optional<link::DataSet> recogniseTypeLine(std::string_view line) {
    for (std::size_t k = 0; k < kTypeLines.size(); ++k) {
        if (line == kOlderTypeLines[k] || line == kTypeLines[k]) {
            return static_cast<link::DataSet>(k);
        }
    }
    return std::nullopt;
}

std::string_view dropPrefix(std::string_view line, std::size_t length) {
    return line.substr(std::min(length, line.size()));
}

// A header value that converts, with the rule it must meet and the words for what it is.
struct HeaderValue {
    std::string_view prefix;
    const char* what;
    const char* rule;          // completes "the <what> is not ..."
    bool (*acceptable)(float); // live data never holds another value
};

// Units per count are whatever the unit conversion gave: 0 for a grating pitch of 0, negative for a
// negative one; every finite value is shown as the program showed it. The interpolation scale is
// N / 4096 for an interpolation N of 1 to 4096; a program without electronics that was never given
// units writes 0.
constexpr HeaderValue kUnitsPerCount{kUnitsPerCountPrefix, "units per count", "a finite number",
                                     [](float) { return true; }};
constexpr HeaderValue kInterpolationScale{kInterpolationScalePrefix, "interpolation scale",
                                          "a number from 0 to 1",
                                          [](float v) { return v >= 0.0f && v <= 1.0f; }};

// Lines 2 to 5 of a file with units. Returns an error text on failure.
std::optional<std::string> readUnitsHeader(LineReader& lines, LoadResult& result) {
    result.hasUnits = true;
    result.units = std::string(dropPrefix(lines.next().value_or(""), kUnitsPrefix.size()));
    const auto readValue = [&](const HeaderValue& header, float& out) -> std::optional<std::string> {
        const auto line = lines.next();
        const int number = line ? lines.number() : lines.number() + 1;
        const auto value = parseReal(dropPrefix(line.value_or(""), header.prefix.size()));
        if (!value) {
            return "Line " + std::to_string(number) + ": the " + header.what + " is not a number";
        }
        if (!header.acceptable(*value)) {
            return "Line " + std::to_string(number) + ": the " + header.what + " is not " + header.rule;
        }
        out = *value;
        return std::nullopt;
    };
    if (auto error = readValue(kUnitsPerCount, result.unitsPerCount)) {
        return error;
    }
    if (auto error = readValue(kInterpolationScale, result.interpolationScale)) {
        return error;
    }
    lines.next(); // column header
    return std::nullopt;
}

// A failed load reports only the kind it recognised and why it failed.
LoadResult failure(int kind, std::string error) {
    LoadResult result;
    result.kind = kind;
    result.error = std::move(error);
    return result;
}

} // namespace

LoadResult parseDataFile(std::string_view text, DataFileRings rings) {
    LoadResult result;
    // Editors that save UTF-8 may put a byte order mark first; the settings files accept it too.
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    LineReader lines(text);
    const std::string_view typeLine = lines.next().value_or("");
    if (typeLine.size() > kMaxTypeLineLength) {
        return failure(-1, "Not a data file: the first line is longer than " +
                               std::to_string(kMaxTypeLineLength) + " characters");
    }
    const auto kind = recogniseTypeLine(typeLine);
    if (!kind) {
        return failure(-1, "Not a data file: the first line is not a known file type");
    }
    result.kind = static_cast<int>(*kind);

    if (carriesUnits(*kind)) {
        if (auto error = readUnitsHeader(lines, result)) {
            return failure(result.kind, *error);
        }
    } else {
        lines.next(); // column header
    }

    const auto k = static_cast<std::size_t>(*kind);
    const FieldList& fields = kFields[k];
    const int fieldCount = kRowFields[k];
    const int slots = ringSlots(*kind);
    std::vector<Row> rows;
    rows.reserve(std::min<std::size_t>(static_cast<std::size_t>(slots), text.size() / 8 + 1));
    long long ignored = 0;
    int cutLine = 0;
    while (const auto line = lines.next()) {
        if (isBlankLine(*line)) {
            continue;
        }
        const bool lastRow = lines.restIsBlank();
        const bool ringFilled = static_cast<int>(rows.size()) == slots;
        if (ringFilled && !lastRow) {
            ++ignored;
            continue;
        }
        Row row{};
        const RowReading reading = readRow(*line, fields, fieldCount, row);
        if (lastRow && looksCutOff(reading, fieldCount, lines.ended())) {
            cutLine = lines.number();
            break;
        }
        if (ringFilled) {
            ++ignored;
            continue;
        }
        if (auto error = rowError(reading, lines.number(), fields, fieldCount)) {
            return failure(result.kind, *error);
        }
        rows.push_back(row);
    }

    switch (*kind) {
    case link::DataSet::SetupStatus:
        commit(rings.setupStatus, rows);
        break;
    case link::DataSet::EncoderSignal:
        commit(rings.encoderSignal, rows);
        break;
    case link::DataSet::SignalStrength:
        commit(rings.signalStrength, rows);
        break;
    case link::DataSet::PositionVelocity:
        commit(rings.positionVelocity, rows);
        break;
    }
    result.ok = true;
    result.count = static_cast<int>(rows.size());
    if (ignored > 0) {
        result.warning = "The file holds " + std::to_string(static_cast<long long>(slots) + ignored) +
                         " rows; the first " + std::to_string(slots) + " were loaded and " +
                         std::to_string(ignored) + " ignored";
    }
    if (cutLine > 0) {
        result.warning += result.warning.empty() ? "" : "\n";
        result.warning += "Line " + std::to_string(cutLine) + ": an incomplete last row was skipped";
    }
    return result;
}

} // namespace orvex::files
