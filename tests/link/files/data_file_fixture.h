// What the data file tests arrange: the four rings filled with distinct values, a snapshot to show a
// ring was not changed, and a temporary directory.
#pragma once

#include "support/test_rings.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orvex::files::test {

using orvex::test::makeRings;
using orvex::test::Rings;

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
