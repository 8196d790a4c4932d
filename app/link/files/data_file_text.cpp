#include "link/files/data_file_text.h"

#include "eval/number_format.h"
#include "link/files/data_file_error.h"
#include "link/files/data_file_format.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace orvex::datafiles {
namespace {

// Slots of the samples a ring holds, oldest first: all N of a full ring from slot writeIndex on,
// otherwise slots 0 .. writeIndex - 1.
struct HeldSamples {
    int first = 0;
    int count = 0;
    int slots = 0;

    int slot(int row) const { return (first + row) % slots; }
};

HeldSamples heldSamples(const RingState& state, int slots) {
    if (state.ringFull) {
        return {std::clamp(state.writeIndex, 0, slots - 1), slots, slots};
    }
    return {0, std::clamp(state.writeIndex, 0, slots), slots};
}

void appendLine(std::string& out, std::string_view line) {
    out += line;
    out += kLineEnd;
}

template <typename Integer>
void appendInteger(std::string& out, Integer value) {
    std::array<char, 24> buf{};
    const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    out.append(buf.data(), result.ptr);
}

// The header of a file with units: type line, units, units per count, interpolation scale, columns.
void appendUnitsHeader(std::string& out, DataSet kind, const FileUnits& units) {
    if (units.units.find_first_of("\r\n") != std::string::npos) {
        throw DataFileError("The units text contains a line break");
    }
    const auto k = static_cast<std::size_t>(kind);
    appendLine(out, kTypeLines[k]);
    appendLine(out, std::string(kUnitsPrefix) + units.units);
    appendLine(out, std::string(kUnitsPerCountPrefix) +
                        numfmt::general(static_cast<double>(units.unitsPerCount), 15));
    appendLine(out, std::string(kInterpolationScalePrefix) +
                        numfmt::general(static_cast<double>(units.interpolationScale), 15));
    appendLine(out, kColumnLines[k]);
}

// Rows are short; a generous estimate keeps the text from growing in steps.
constexpr std::size_t kRowReserve = 64;

} // namespace

std::string setupStatusText(const SetupStatusRing& ring, const FileUnits& units) {
    const HeldSamples held = heldSamples(ring.state, ring.N);
    std::string out;
    out.reserve(256 + static_cast<std::size_t>(held.count) * kRowReserve);
    appendUnitsHeader(out, DataSet::SetupStatus, units);
    for (int row = 0; row < held.count; ++row) {
        const auto s = static_cast<std::size_t>(held.slot(row));
        appendInteger(out, ring.position[s]);
        out += '\t';
        appendInteger(out, ring.xAD[s]);
        out += '\t';
        appendInteger(out, ring.yAD[s]);
        out += '\t';
        appendInteger(out, ring.status[s]);
        out += '\t';
        out += numfmt::fixed(static_cast<double>(ring.interval[s]), 5, 4);
        out += kLineEnd;
    }
    return out;
}

std::string encoderSignalText(const EncoderSignalRing& ring) {
    const HeldSamples held = heldSamples(ring.state, ring.N);
    std::string out;
    out.reserve(256 + static_cast<std::size_t>(held.count) * kRowReserve);
    appendLine(out, kTypeLines[static_cast<std::size_t>(DataSet::EncoderSignal)]);
    appendLine(out, kColumnLines[static_cast<std::size_t>(DataSet::EncoderSignal)]);
    for (int row = 0; row < held.count; ++row) {
        const auto s = static_cast<std::size_t>(held.slot(row));
        appendInteger(out, ring.xAD[s]);
        out += '\t';
        appendInteger(out, ring.yAD[s]);
        out += '\t';
        appendInteger(out, ring.mag[s]);
        out += '\t';
        appendInteger(out, ring.angle[s]);
        out += '\t';
        out += numfmt::fixed(static_cast<double>(ring.interval[s]), 5, 5);
        out += kLineEnd;
    }
    return out;
}

std::string signalStrengthText(const SignalStrengthRing& ring, const FileUnits& units) {
    const HeldSamples held = heldSamples(ring.state, ring.N);
    std::string out;
    out.reserve(256 + static_cast<std::size_t>(held.count) * kRowReserve);
    appendUnitsHeader(out, DataSet::SignalStrength, units);
    for (int row = 0; row < held.count; ++row) {
        const auto s = static_cast<std::size_t>(held.slot(row));
        appendInteger(out, ring.position[s]);
        out += '\t';
        appendInteger(out, ring.xAD[s]);
        out += '\t';
        appendInteger(out, ring.yAD[s]);
        out += '\t';
        out += numfmt::fixed(static_cast<double>(ring.interval[s]), 5, 5);
        out += kLineEnd;
    }
    return out;
}

std::string positionVelocityText(const PositionVelocityRing& ring, const FileUnits& units) {
    const HeldSamples held = heldSamples(ring.state, ring.N);
    std::string out;
    out.reserve(256 + static_cast<std::size_t>(held.count) * kRowReserve);
    appendUnitsHeader(out, DataSet::PositionVelocity, units);
    for (int row = 0; row < held.count; ++row) {
        const auto s = static_cast<std::size_t>(held.slot(row));
        const std::size_t rowStart = out.size();
        appendInteger(out, ring.position[s]);
        // The columns line up under the header: a short position text takes one tab more.
        out += out.size() - rowStart < 6 ? "\t\t\t" : "\t\t";
        out += numfmt::fixed(static_cast<double>(ring.velocity[s]), 12, 8);
        out += "\t\t";
        out += numfmt::fixed(static_cast<double>(ring.interval[s]), 5, 5);
        out += kLineEnd;
    }
    return out;
}

} // namespace orvex::datafiles
