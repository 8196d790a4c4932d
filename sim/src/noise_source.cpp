#include "noise_source.hpp"

#include <cmath>
#include <numbers>

namespace ze70sim {

// splitmix64 of (seed, index): independent, well-mixed bits for every index.
uint64_t NoiseSource::mix(uint64_t seed, uint64_t index) {
    uint64_t z = seed + 0x9E3779B97F4A7C15ull * (index + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double NoiseSource::at(uint64_t index) const {
    // Box-Muller on two uniforms derived from the index.
    const double u1 = 1.0 - unitOf(mix(seed_, 2 * index));
    const double u2 = unitOf(mix(seed_, 2 * index + 1));
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

} // namespace ze70sim
