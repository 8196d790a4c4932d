#include "link/files/data_file_text.h"

#include "core/number_format.h"
#include "link/files/data_file_error.h"
#include "link/files/data_file_format.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace orvex::files {
namespace {

// Slots of the samples a ring holds, oldest first: all N of a full ring from slot writeIndex on,
// otherwise slots 0 .. writeIndex - 1.
struct HeldSamples {
    int first = 0;
    int count = 0;
    int slots = 0;

    int slot(int row) const { return (first + row) % slots; }
};

HeldSamples heldSamples(const link::RingState& state, int slots) {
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
void appendUnitsHeader(std::string& out, link::DataSet kind, const FileUnits& units) {
    if (units.units.find_first_of("\r\n") != std::string::npos) {
        throw DataFileError("The units text contains a line break");
    }
    const auto k = static_cast<std::size_t>(kind);
    appendLine(out, kTypeLines[k]);
    appendLine(out, std::string(kUnitsPrefix) + units.units);
    appendLine(out, std::string(kUnitsPerCountPrefix) +
                        core::numfmt::general(static_cast<double>(units.unitsPerCount), 15));
    appendLine(out, std::string(kInterpolationScalePrefix) +
                        core::numfmt::general(static_cast<double>(units.interpolationScale), 15));
    appendLine(out, kColumnLines[k]);
}

// Rows are short; a generous estimate keeps the text from growing in steps.
constexpr std::size_t kRowReserve = 64;

// The text of a ring: `appendHeader(out)`, then `appendRow(out, slot)` for every held sample, oldest
// first, each row closed by the line end.
template <typename Ring, typename Header, typename Row>
std::string ringText(const Ring& ring, Header appendHeader, Row appendRow) {
    const HeldSamples held = heldSamples(ring.state, ring.N);
    std::string out;
    out.reserve(256 + static_cast<std::size_t>(held.count) * kRowReserve);
    appendHeader(out);
    for (int row = 0; row < held.count; ++row) {
        appendRow(out, static_cast<std::size_t>(held.slot(row)));
        out += kLineEnd;
    }
    return out;
}

// An integer column and the tab before the next column.
template <typename Integer>
void appendColumn(std::string& out, Integer value) {
    appendInteger(out, value);
    out += '\t';
}

// The interval column, in seconds.
std::string intervalText(float seconds, int decimals) {
    return core::numfmt::fixed(static_cast<double>(seconds), 5, decimals);
}

} // namespace

std::string setupStatusText(const link::SetupStatusRing& ring, const FileUnits& units) {
    return ringText(
        ring, [&](std::string& out) { appendUnitsHeader(out, link::DataSet::SetupStatus, units); },
        [&](std::string& out, std::size_t s) {
            appendColumn(out, ring.position[s]);
            appendColumn(out, ring.xAD[s]);
            appendColumn(out, ring.yAD[s]);
            appendColumn(out, ring.status[s]);
            out += intervalText(ring.interval[s], 4);
        });
}

std::string encoderSignalText(const link::EncoderSignalRing& ring) {
    return ringText(
        ring,
        [](std::string& out) {
            appendLine(out, kTypeLines[static_cast<std::size_t>(link::DataSet::EncoderSignal)]);
            appendLine(out, kColumnLines[static_cast<std::size_t>(link::DataSet::EncoderSignal)]);
        },
        [&](std::string& out, std::size_t s) {
            appendColumn(out, ring.xAD[s]);
            appendColumn(out, ring.yAD[s]);
            appendColumn(out, ring.mag[s]);
            appendColumn(out, ring.angle[s]);
            out += intervalText(ring.interval[s], 5);
        });
}

std::string signalStrengthText(const link::SignalStrengthRing& ring, const FileUnits& units) {
    return ringText(
        ring, [&](std::string& out) { appendUnitsHeader(out, link::DataSet::SignalStrength, units); },
        [&](std::string& out, std::size_t s) {
            appendColumn(out, ring.position[s]);
            appendColumn(out, ring.xAD[s]);
            appendColumn(out, ring.yAD[s]);
            out += intervalText(ring.interval[s], 5);
        });
}

std::string positionVelocityText(const link::PositionVelocityRing& ring, const FileUnits& units) {
    return ringText(
        ring, [&](std::string& out) { appendUnitsHeader(out, link::DataSet::PositionVelocity, units); },
        [&](std::string& out, std::size_t s) {
            const std::size_t rowStart = out.size();
            appendInteger(out, ring.position[s]);
            // The columns line up under the header: a short position text takes one tab more.
            out += out.size() - rowStart < 6 ? "\t\t\t" : "\t\t";
            out += core::numfmt::fixed(static_cast<double>(ring.velocity[s]), 12, 8);
            out += "\t\t";
            out += intervalText(ring.interval[s], 5);
        });
}

} // namespace orvex::files
