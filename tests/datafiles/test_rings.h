// The four rings on the heap (they are large), a snapshot to show a ring was not changed, and a
// temporary directory.
#pragma once

#include "link/files/data_file_parser.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orvex::files::test {

struct Rings {
    orvex::link::SetupStatusRing setupStatus;
    orvex::link::EncoderSignalRing encoderSignal;
    orvex::link::SignalStrengthRing signalStrength;
    orvex::link::PositionVelocityRing positionVelocity;

    DataFileRings refs() { return {setupStatus, encoderSignal, signalStrength, positionVelocity}; }
};

std::unique_ptr<Rings> makeRings();

// Fills every slot of every ring with distinct values from `seed` and gives each ring a state that
// a load would change (wrapped, not loaded, odd counters).
void fillDistinct(Rings& rings, unsigned seed);

// Every slot value and state field of all four rings, as bytes, for equality checks.
std::vector<unsigned char> snapshot(const Rings& rings);

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& contents);

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace orvex::files::test
