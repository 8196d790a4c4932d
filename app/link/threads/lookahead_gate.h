// Holds each streamed record back until three records after it have come, so that it can be judged
// against its neighbours. Position and signal amplitude follow the movement of the scale: a real
// record lies where the records around it put it, or continues the straight path of the records before
// it, or leads into the straight path of the records after it, or lies where its neighbours scatter
// anyway (a vibrating scale, a noisy signal). A record with a flipped bit does none of these: it jumps
// off the path and the next record comes back.
//
// For each value of a record the gate looks at (values v[i-3] .. v[i+3]):
//   - its distance from where the records around it put it: the cubic through v[i-2], v[i-1], v[i+1],
//     v[i+2], and the cubic through v[i-3], v[i-2], v[i+2], v[i+3] (with twice the scatter). Both are
//     exact for a steady acceleration; the second does not look at the next neighbours, so two
//     records corrupted by chance along a line do not vouch for each other;
//   - its distance from the path of the two records before it, v[i] - (2 v[i-1] - v[i-2]), where that
//     path is straight (v[i-1] - 2 v[i-2] + v[i-3] within the tolerance);
//   - its distance from the path of the two records after it, v[i] - (2 v[i+1] - v[i+2]), where that
//     path is straight (v[i+1] - 2 v[i+2] + v[i+3] within the tolerance).
// The tolerance is the value's slack plus a few times the median of the first distance over the last
// records (how much the values scatter anyway). The record is kept when, for every value, both cubic
// distances lie within the tolerance, or one of the paths does with room for the movement to change
// by a step (the smaller of the steps v[i-1] - v[i-2] and v[i+2] - v[i+1]: a scale that stops, starts
// or turns at once). The first records of a stream are judged with what they have: the first by the
// path after it alone. The records before a record are those seen, kept or not, so that no verdict
// depends on an earlier verdict: a real jump never locks the gate.
//
// T carries `std::array<double, K> path`: the continuous values of the record (position, amplitude).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

namespace orvex::link {

// How far a value may leave its path on a smooth movement: `fixed` plus `share` of the value.
struct PathSlack {
    double fixed = 0.0;
    double share = 0.0;
};

template <typename T, std::size_t K>
class LookaheadGate {
public:
    static constexpr std::size_t kAhead = 3;        // records held for the judgement
    static constexpr std::size_t kScatterSpan = 16; // records over which the scatter is taken
    static constexpr double kScatterFactor = 6.0;   // times the median distance from the midpoint

    struct Verdict {
        T record;
        bool kept = false;
    };

    explicit LookaheadGate(const std::array<PathSlack, K>& slack) : slack_(slack) {}

    // Offers the next record; the records it decides come out of take(), oldest first.
    void offer(const T& record) {
        held_.push_back(record);
        while (held_.size() > kAhead) {
            decideFront();
        }
    }

    // The next decided record, if any.
    std::optional<Verdict> take() {
        if (decided_.empty()) {
            return std::nullopt;
        }
        Verdict verdict = decided_.front();
        decided_.pop_front();
        return verdict;
    }

    // Records still waiting for the records after them.
    std::size_t held() const { return held_.size(); }

private:
    // The median distance from the midpoint over the last records, for value j; none until enough
    // records have been seen for one corrupted record not to sway it.
    double scatter(std::size_t j) const {
        if (distances_[j].size() < kScatterSpan / 2) {
            return 0.0;
        }
        std::vector<double> d(distances_[j].begin(), distances_[j].end());
        const auto middle = d.begin() + static_cast<std::ptrdiff_t>((d.size() - 1) / 2);
        std::nth_element(d.begin(), middle, d.end());
        return *middle;
    }

    // Value j of the record `back` places before the front one (1 = the last seen).
    double before(std::size_t back, std::size_t j) const { return seen_[seen_.size() - back].path[j]; }

    // Whether value j of the front record stays on a path; its distance from the midpoint (or, for the
    // first record of a stream, from the path after it) is noted for the scatter.
    bool onPath(std::size_t j, double& distance) const {
        const double v = held_[0].path[j];
        const double after1 = held_[1].path[j];
        const double after2 = held_[2].path[j];
        const PathSlack& s = slack_[j];
        const double tolerance = s.fixed + s.share * std::abs(v) + kScatterFactor * scatter(j);
        const bool straightAfter = std::abs(after1 - 2.0 * after2 + held_[3].path[j]) <= tolerance;
        const double fromAfter = std::abs(v - (2.0 * after1 - after2));
        double step = std::abs(after2 - after1);
        if (seen_.empty()) {
            // Nothing before it: only the path after it, with room for the movement to have changed.
            distance = fromAfter;
            return fromAfter <= tolerance + step;
        }
        // Where the neighbours put it: the cubic through the two records on either side, and the
        // cubic through the two beyond those (exact for a steady acceleration, and blind to a
        // corrupted neighbour next to it, which may lie along the same line). Second in a stream,
        // the midpoint of its neighbours or the parabola through them and the record after.
        const double after3 = held_[3].path[j];
        if (seen_.size() >= 2) {
            distance = std::abs(v - (-before(2, j) + 4.0 * before(1, j) + 4.0 * after1 - after2) / 6.0);
        } else {
            distance = std::min(std::abs(v - (before(1, j) + after1) / 2.0),
                                std::abs(v - (before(1, j) + 3.0 * after1 - after2) / 3.0));
        }
        const bool far = seen_.size() < 3 ||
                         std::abs(v - (0.9 * (before(2, j) + after2) - 0.4 * (before(3, j) + after3))) <=
                             tolerance + kScatterFactor * scatter(j);
        if (distance <= tolerance && far) {
            return true;
        }
        bool onBefore = false;
        if (seen_.size() >= 2) {
            step = std::min(step, std::abs(before(1, j) - before(2, j)));
            // Early in a stream there is not yet a third record to tell a bent path by.
            const bool straightBefore =
                seen_.size() < 3 || std::abs(before(1, j) - 2.0 * before(2, j) + before(3, j)) <= tolerance;
            onBefore =
                straightBefore && std::abs(v - (2.0 * before(1, j) - before(2, j))) <= tolerance + step;
        }
        return onBefore || (straightAfter && fromAfter <= tolerance + step);
    }

    void decideFront() {
        bool kept = true;
        std::array<double, K> distance{};
        for (std::size_t j = 0; j < K; ++j) {
            kept = onPath(j, distance[j]) && kept;
        }
        for (std::size_t j = 0; j < K; ++j) {
            distances_[j].push_back(distance[j]);
            if (distances_[j].size() > kScatterSpan) {
                distances_[j].pop_front();
            }
        }
        decided_.push_back({held_[0], kept});
        seen_.push_back(held_[0]);
        if (seen_.size() > 3) {
            seen_.pop_front();
        }
        held_.pop_front();
    }

    std::array<PathSlack, K> slack_;
    std::array<std::deque<double>, K> distances_;
    std::deque<T> seen_; // the last three records decided, newest last
    std::deque<T> held_;
    std::deque<Verdict> decided_;
};

} // namespace orvex::link
