// Feeds arbitrary bytes to the data file loader. Beyond not crashing, it checks that a failed load
// leaves the ring state alone, that a load never claims more samples than the ring has, and that a
// loaded ring saved again loads back with the same samples.
#include "link/files/data_file_error.h"
#include "link/files/data_file_parser.h"
#include "link/files/data_file_text.h"
#include "support/test_rings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

using namespace orvex::link;

namespace {

using namespace orvex;
using namespace orvex::files;

using orvex::test::Rings;

// Aborts because a crash is what libFuzzer records as a finding; unlike assert, it still works
// when NDEBUG is defined.
void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A snapshot of one ring's bookkeeping without its samples, taken before a load and compared with
// the ring afterwards.
struct StateCopy {
    int writeIndex;
    bool ringFull;
    float totalTime;
    int backCount;
    int backLimit;
    int replayIndex;
    bool loadedFromFile;

    explicit StateCopy(const RingState& s)
        : writeIndex(s.writeIndex), ringFull(s.ringFull), totalTime(s.totalTime), backCount(s.backCount),
          backLimit(s.backLimit), replayIndex(s.replayIndex), loadedFromFile(s.loadedFromFile) {}

    // A NaN never equals itself, so two NaN total times are counted as equal here; a plain ==
    // would report a change in a ring that nobody touched.
    bool operator==(const StateCopy& o) const {
        return writeIndex == o.writeIndex && ringFull == o.ringFull && backCount == o.backCount &&
               backLimit == o.backLimit && replayIndex == o.replayIndex &&
               loadedFromFile == o.loadedFromFile &&
               (totalTime == o.totalTime || (totalTime != totalTime && o.totalTime != o.totalTime));
    }
};

// The slot count belongs to the ring's type; the argument is there only so that Ring can be
// deduced.
template <typename Ring>
int slotsOf(const Ring&) {
    return Ring::N;
}

// The file text of the loaded ring of `kind`, or nothing when its units cannot be written.
bool textOf(Rings& r, const LoadResult& result, std::string& text) {
    // The units come from the load result, not from the ring, so the saved text carries the same
    // units and scales the file gave.
    const FileUnits units{result.units, result.unitsPerCount, result.interpolationScale};
    try {
        switch (static_cast<DataSet>(result.kind)) {
        case DataSet::SetupStatus:
            text = setupStatusText(r.setupStatus, units);
            break;
        case DataSet::EncoderSignal:
            text = encoderSignalText(r.encoderSignal);
            break;
        case DataSet::SignalStrength:
            text = signalStrengthText(r.signalStrength, units);
            break;
        case DataSet::PositionVelocity:
            text = positionVelocityText(r.positionVelocity, units);
            break;
        }
    } catch (const DataFileError&) {
        return false; // a units text with a carriage return in it
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Both sets of rings are built once and kept for all inputs, so a ring may still hold what an
    // earlier input loaded. That is why a failed load is compared with a snapshot and not with an
    // empty ring.
    static auto rings = orvex::test::makeRings();
    static auto again = orvex::test::makeRings();
    Rings& r = *rings;

    const StateCopy before[] = {StateCopy(r.setupStatus.state), StateCopy(r.encoderSignal.state),
                                StateCopy(r.signalStrength.state), StateCopy(r.positionVelocity.state)};
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const LoadResult result = parseDataFile(text, r.refs());

    if (!result.ok) {
        // A rejected file has to report zero samples and give a reason.
        check(result.count == 0 && !result.error.empty());
        // All four rings are compared, whichever kind the rejected text claimed to be. Only the
        // state is covered; the sample arrays are not looked at.
        check(before[0] == StateCopy(r.setupStatus.state) && before[1] == StateCopy(r.encoderSignal.state) &&
              before[2] == StateCopy(r.signalStrength.state) &&
              before[3] == StateCopy(r.positionVelocity.state));
        return 0;
    }
    // This must come before the uses of kind below: it indexes slots and is cast to DataSet in
    // textOf and in the comparison loop.
    check(result.kind >= 0 && result.kind < kDataSetCount);
    // Indexed by kind, so the entries have to stand in the order of DataSet's values.
    const int slots[] = {slotsOf(r.setupStatus), slotsOf(r.encoderSignal), slotsOf(r.signalStrength),
                         slotsOf(r.positionVelocity)};
    check(result.count >= 0 && result.count <= slots[result.kind]);

    std::string saved;
    if (!textOf(r, result, saved)) {
        return 0;
    }
    // Loaded into the second set of rings, so that the first still holds the samples to compare
    // with.
    const LoadResult reloaded = parseDataFile(saved, again->refs());
    check(reloaded.ok && reloaded.kind == result.kind && reloaded.count == result.count);
    check(reloaded.units == result.units);
    // Compares slots 0 to count - 1 of both rings; with a count of 0 only the results above are
    // checked. The samples are compared with ==, so they must survive the trip through text
    // exactly.
    for (std::size_t i = 0; i < static_cast<std::size_t>(result.count); ++i) {
        switch (static_cast<DataSet>(result.kind)) {
        case DataSet::SetupStatus:
            check(again->setupStatus.position[i] == r.setupStatus.position[i] &&
                  again->setupStatus.status[i] == r.setupStatus.status[i]);
            break;
        case DataSet::EncoderSignal:
            check(again->encoderSignal.xAD[i] == r.encoderSignal.xAD[i] &&
                  again->encoderSignal.angle[i] == r.encoderSignal.angle[i]);
            break;
        case DataSet::SignalStrength:
            check(again->signalStrength.position[i] == r.signalStrength.position[i] &&
                  again->signalStrength.yAD[i] == r.signalStrength.yAD[i]);
            break;
        case DataSet::PositionVelocity:
            // Only the position is held to an exact round trip for this kind.
            check(again->positionVelocity.position[i] == r.positionVelocity.position[i]);
            break;
        }
    }
    return 0;
}
