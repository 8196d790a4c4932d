/*
 * Prepares rings and files for the data file tests. fillDistinct puts seeded random samples and a
 * wrapped state into the four rings, and snapshot turns the same rings into bytes, so that a test
 * can compare them before and after a load. The file helpers read and write whole files, and
 * TempDir gives them a place that removes itself.
 */
#include "data_file_fixture.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

using namespace orvex::link;

namespace orvex::files::test {
namespace {

void fillState(RingState& state, int slots) {
    // Values a successful load replaces: it leaves loadedFromFile true, replayIndex and replayTime
    // at 0, and both back counters at the number of rows.
    state.writeIndex = slots / 3;
    state.ringFull = true;
    state.totalTime = 123.25f;
    state.backCount = 7;
    state.backLimit = 9;
    state.replayIndex = -1;
    state.replayTime = 4.5f;
    state.loadedFromFile = false;
}

template <typename T>
void appendBytes(std::vector<unsigned char>& out, const T& value) {
    // Copies the object's bytes, so T has to be trivially copyable; a ring's column of samples
    // goes in whole.
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

void appendState(std::vector<unsigned char>& out, const RingState& s) {
    // Field by field, not the whole struct, whose padding bytes could differ between equal states.
    // A field not listed here can change without the snapshot showing it.
    appendBytes(out, s.writeIndex);
    appendBytes(out, s.ringFull);
    appendBytes(out, s.totalTime);
    appendBytes(out, s.backCount);
    appendBytes(out, s.backLimit);
    appendBytes(out, s.replayIndex);
    appendBytes(out, s.replayTime);
    appendBytes(out, s.loadedFromFile);
}

} // namespace

void fillDistinct(Rings& r, unsigned seed) {
    std::mt19937 gen(seed);
    // Positions as live data holds them: a 30-bit reading less a 30-bit zero offset.
    std::uniform_int_distribution<int32_t> position(-1073741823, 1073741823);
    std::uniform_int_distribution<int> raw(0, 65535);
    std::uniform_real_distribution<float> interval(0.0f, 2.0f);
    std::uniform_real_distribution<float> velocity(-1e6f, 1e6f);
    // The generators stand in the order position, raw value, interval, velocity, and share one
    // engine, so the seed fixes the entire sequence.
    orvex::test::fillSamples(r,
                             {[&] { return position(gen); }, [&] { return static_cast<uint16_t>(raw(gen)); },
                              [&] { return interval(gen); }, [&] { return velocity(gen); }});
    fillState(r.setupStatus.state, SetupStatusRing::N);
    fillState(r.encoderSignal.state, EncoderSignalRing::N);
    fillState(r.signalStrength.state, SignalStrengthRing::N);
    fillState(r.positionVelocity.state, PositionVelocityRing::N);
}

std::vector<unsigned char> snapshot(const Rings& r) {
    std::vector<unsigned char> out;
    appendBytes(out, r.setupStatus.position);
    appendBytes(out, r.setupStatus.xAD);
    appendBytes(out, r.setupStatus.yAD);
    appendBytes(out, r.setupStatus.status);
    appendBytes(out, r.setupStatus.interval);
    appendState(out, r.setupStatus.state);
    appendBytes(out, r.encoderSignal.xAD);
    appendBytes(out, r.encoderSignal.yAD);
    appendBytes(out, r.encoderSignal.mag);
    appendBytes(out, r.encoderSignal.angle);
    appendBytes(out, r.encoderSignal.interval);
    appendState(out, r.encoderSignal.state);
    appendBytes(out, r.signalStrength.position);
    appendBytes(out, r.signalStrength.xAD);
    appendBytes(out, r.signalStrength.yAD);
    appendBytes(out, r.signalStrength.interval);
    appendState(out, r.signalStrength.state);
    appendBytes(out, r.positionVelocity.position);
    appendBytes(out, r.positionVelocity.velocity);
    appendBytes(out, r.positionVelocity.interval);
    appendState(out, r.positionVelocity.state);
    return out;
}

std::string readFile(const std::filesystem::path& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    if (!out) {
        throw std::runtime_error("cannot write test file " + path.string());
    }
}

TempDir::TempDir() {
    // mkdtemp() writes the name it chose over the six X in place, so the pattern has to be a
    // modifiable string and is the path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "orvex-datafiles-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error codes are dropped, because a destructor must not throw. Owner rights are added
    // back first: a directory that a test made read-only could not be emptied.
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    std::filesystem::remove_all(path_, ec);
}

} // namespace orvex::files::test
