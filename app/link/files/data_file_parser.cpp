#include "link/files/data_file_parser.h"

#include "eval/number_format.h"
#include "link/files/data_file_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace orvex::datafiles {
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
        pos_ = end + 1;
        ++number_;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        return line;
    }

    // Number of the line last returned, counting from 1.
    int number() const { return number_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int number_ = 0;
};

enum class FieldType { Int32, UInt16, Real };

struct Field {
    const char* name;
    FieldType type;
};

constexpr int kMaxFields = 5;
using FieldList = std::array<Field, kMaxFields>;
// One parsed row. Every field value is held exactly: integers of at most 32 bits, floats.
using Row = std::array<double, kMaxFields>;

constexpr std::array<FieldList, kDataSetCount> kFields = {{
    {{{"Pos", FieldType::Int32},
      {"xAD", FieldType::UInt16},
      {"yAD", FieldType::UInt16},
      {"Status", FieldType::UInt16},
      {"Time", FieldType::Real}}},
    {{{"xAD", FieldType::UInt16},
      {"yAD", FieldType::UInt16},
      {"Mag", FieldType::UInt16},
      {"Angle", FieldType::UInt16},
      {"Time", FieldType::Real}}},
    {{{"Pos", FieldType::Int32},
      {"xAD", FieldType::UInt16},
      {"yAD", FieldType::UInt16},
      {"Time", FieldType::Real}}},
    {{{"Pos", FieldType::Int32}, {"Vel", FieldType::Real}, {"Time", FieldType::Real}}},
}};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isBlankLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(), isBlank);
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

// A number that a single-precision field can hold (finite, within its range).
std::optional<float> parseReal(std::string_view token) {
    const auto value = numfmt::parseNumber(token);
    if (!value || !std::isfinite(*value) ||
        std::fabs(*value) > static_cast<double>(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return static_cast<float>(*value);
}

std::string describe(FieldType type) {
    switch (type) {
    case FieldType::Int32:
        return "a whole number of 32 bits";
    case FieldType::UInt16:
        return "a whole number from 0 to 65535";
    case FieldType::Real:
        return "a number";
    }
    return {};
}

// Splits a row at blanks and reads each field; an error text names the line and the field.
std::optional<std::string> parseRow(std::string_view line, int lineNumber, const FieldList& fields,
                                    int fieldCount, Row& row) {
    const std::string where = "Line " + std::to_string(lineNumber) + ": ";
    int index = 0;
    std::size_t pos = 0;
    while (true) {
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
        if (index >= fieldCount) {
            return where + "more than " + std::to_string(fieldCount) + " fields in a row";
        }
        const std::string_view token = line.substr(pos, end - pos);
        const Field& field = fields[static_cast<std::size_t>(index)];
        std::optional<double> value;
        switch (field.type) {
        case FieldType::Int32:
            if (auto v = parseInteger(token, std::numeric_limits<int32_t>::min(),
                                      std::numeric_limits<int32_t>::max())) {
                value = static_cast<double>(*v);
            }
            break;
        case FieldType::UInt16:
            if (auto v = parseInteger(token, 0, 65535)) {
                value = static_cast<double>(*v);
            }
            break;
        case FieldType::Real:
            if (auto v = parseReal(token)) {
                value = static_cast<double>(*v);
            }
            break;
        }
        if (!value) {
            return where + field.name + " is not " + describe(field.type);
        }
        row[static_cast<std::size_t>(index++)] = *value;
        pos = end;
    }
    if (index < fieldCount) {
        return where + "a row needs " + std::to_string(fieldCount) + " fields, it has " +
               std::to_string(index);
    }
    return std::nullopt;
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

void storeRow(SetupStatusRing& ring, std::size_t slot, const Row& row) {
    ring.position[slot] = asInt32(row[0]);
    ring.xAD[slot] = asUInt16(row[1]);
    ring.yAD[slot] = asUInt16(row[2]);
    ring.status[slot] = asUInt16(row[3]);
    ring.interval[slot] = asFloat(row[4]);
}

void storeRow(EncoderSignalRing& ring, std::size_t slot, const Row& row) {
    ring.xAD[slot] = asUInt16(row[0]);
    ring.yAD[slot] = asUInt16(row[1]);
    ring.mag[slot] = asUInt16(row[2]);
    ring.angle[slot] = asUInt16(row[3]);
    ring.interval[slot] = asFloat(row[4]);
}

void storeRow(SignalStrengthRing& ring, std::size_t slot, const Row& row) {
    ring.position[slot] = asInt32(row[0]);
    ring.xAD[slot] = asUInt16(row[1]);
    ring.yAD[slot] = asUInt16(row[2]);
    ring.interval[slot] = asFloat(row[3]);
}

void storeRow(PositionVelocityRing& ring, std::size_t slot, const Row& row) {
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
    RingState& state = ring.state;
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

int ringSlots(DataSet kind) {
    switch (kind) {
    case DataSet::SetupStatus:
        return SetupStatusRing::N;
    case DataSet::EncoderSignal:
        return EncoderSignalRing::N;
    case DataSet::SignalStrength:
        return SignalStrengthRing::N;
    case DataSet::PositionVelocity:
        return PositionVelocityRing::N;
    }
    return 0;
}

std::optional<DataSet> recogniseTypeLine(std::string_view line) {
    for (std::size_t k = 0; k < kTypeLines.size(); ++k) {
        if (line == kOlderTypeLines[k] || line == kTypeLines[k]) {
            return static_cast<DataSet>(k);
        }
    }
    return std::nullopt;
}

std::string_view dropPrefix(std::string_view line, std::size_t length) {
    return line.substr(std::min(length, line.size()));
}

// Lines 2 to 5 of a file with units. Returns an error text on failure.
std::optional<std::string> readUnitsHeader(LineReader& lines, LoadResult& result) {
    result.hasUnits = true;
    result.units = std::string(dropPrefix(lines.next().value_or(""), kUnitsPrefix.size()));
    const auto readValue = [&](std::string_view prefix, const char* what,
                               float& out) -> std::optional<std::string> {
        const auto line = lines.next();
        const int number = line ? lines.number() : lines.number() + 1;
        const auto value = parseReal(dropPrefix(line.value_or(""), prefix.size()));
        if (!value) {
            return "Line " + std::to_string(number) + ": the " + what + " is not a number";
        }
        out = *value;
        return std::nullopt;
    };
    if (auto error = readValue(kUnitsPerCountPrefix, "units per count", result.unitsPerCount)) {
        return error;
    }
    if (auto error = readValue(kInterpolationScalePrefix, "interpolation scale", result.interpolationScale)) {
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
    const int slots = ringSlots(*kind);
    std::vector<Row> rows;
    rows.reserve(std::min<std::size_t>(static_cast<std::size_t>(slots), text.size() / 8 + 1));
    long long ignored = 0;
    while (const auto line = lines.next()) {
        if (isBlankLine(*line)) {
            continue;
        }
        if (static_cast<int>(rows.size()) == slots) {
            ++ignored;
            continue;
        }
        Row row{};
        if (auto error = parseRow(*line, lines.number(), kFields[k], kRowFields[k], row)) {
            return failure(result.kind, *error);
        }
        rows.push_back(row);
    }

    switch (*kind) {
    case DataSet::SetupStatus:
        commit(rings.setupStatus, rows);
        break;
    case DataSet::EncoderSignal:
        commit(rings.encoderSignal, rows);
        break;
    case DataSet::SignalStrength:
        commit(rings.signalStrength, rows);
        break;
    case DataSet::PositionVelocity:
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
    return result;
}

} // namespace orvex::datafiles
