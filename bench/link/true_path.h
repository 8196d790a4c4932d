// The true path of a simulated scale, record by record. The simulator samples its encoder model when
// it makes a record; on a busy machine it can make records in bunches, which would put their samples
// close together in time although the line sends them one record time apart. A model clock that
// advances one record's line time per record keeps each sample where the electronics would take it,
// and lets the true position of every record be known.
#pragma once

#include "stream_sink.h"
#include "ze70sim/config.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace orvex::bench {

class RecordClock {
public:
    explicit RecordClock(double secondsPerRecord) : secondsPerRecord_(secondsPerRecord) {}

    // For ze70sim::Config::modelClock: each reading is one record (or one answered request) later.
    std::function<double()> modelClock() {
        return [made = made_, step = secondsPerRecord_] {
            return static_cast<double>(made->fetch_add(1)) * step;
        };
    }
    // Records made so far; record k was sampled at k record times.
    long made() const { return made_->load(); }
    double secondsPerRecord() const { return secondsPerRecord_; }

private:
    double secondsPerRecord_;
    std::shared_ptr<std::atomic<long>> made_ = std::make_shared<std::atomic<long>>(0);
};

// The electronics' counter (interpolation 4096, zero at 0) for the scale at model time `seconds`.
int32_t trueCounts(const ze70sim::MotionConfig& motion, double seconds);

struct PathCheck {
    int off = 0;          // samples farther than the tolerance from the path
    int32_t farthest = 0; // the largest distance of a sample from the path
};

// Follows the drawn positions along the true path, in order; a sample is off when no record made
// between shortly before the previous sample and its drawing lay within `tolerance` counts of it.
PathCheck checkPositions(const std::vector<DrawnSample>& samples, const ze70sim::MotionConfig& motion,
                         const RecordClock& clock, int32_t tolerance);

} // namespace orvex::bench
