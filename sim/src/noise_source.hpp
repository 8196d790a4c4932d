// Reproducible Gaussian noise: draw k of seed s is the same on every run and every platform.
#pragma once

#include <cstdint>

namespace ze70sim {

class NoiseSource {
public:
    explicit NoiseSource(uint64_t seed) : seed_(seed) {}

    // The next draw (standard normal), advancing the sequence.
    double next() { return at(index_++); }
    // The next draw without advancing.
    double peek() const { return at(index_); }
    // A uniform number in [0, 1) from a second, independent sequence (for line faults).
    double uniform() { return unitOf(mix(seed_ ^ 0xA5A5A5A5DEADBEEFull, uniformIndex_++)); }

    void reseed(uint64_t seed) {
        seed_ = seed;
        index_ = 0;
        uniformIndex_ = 0;
    }

private:
    double at(uint64_t index) const;
    static uint64_t mix(uint64_t seed, uint64_t index);
    static double unitOf(uint64_t bits) { return static_cast<double>(bits >> 11) * 0x1.0p-53; }

    uint64_t seed_;
    uint64_t index_ = 0;
    uint64_t uniformIndex_ = 0;
};

} // namespace ze70sim
