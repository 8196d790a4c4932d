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
// distances lie within the tolerance, or it lies on a kink: on one of the two straight paths, with
// room for a kink spread over up to two records (a quarter of the change of step v[i+2] - v[i+1]
// against v[i-1] - v[i-2]). A scale that stops, starts or turns at once is such a kink, and so is a
// lost record; a corrupted record on a steady movement is not, since there both paths have one step
// and it lies off both by what its flipped bit moved it, however fast the scale moves. The first
// records of a stream are judged with what they have: the first by the path after it, or between
// that and the next record (a scale that started). The records before a record are those seen, kept
// or not, so that no verdict depends on an earlier verdict: a real jump never locks the gate.
//
// The paths are straight lines over the records' places on the line: where records were lost between
// two (a frame check failed, a record was refused on its own), the steps are taken over the time.
//
// T carries `std::array<double, K> path`: the continuous values of the record (position, amplitude),
// and may carry `double at`: its place on the line, in records.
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
    static constexpr double kBendShare = 0.25;      // of the change of step at a kink

    struct Verdict {
        T record;
        bool kept = false;
    };

    explicit LookaheadGate(const std::array<PathSlack, K>& slack) : slack_(slack) {}

    // Offers the next record; the records it decides come out of take(), oldest first.
    void offer(const T& record) {
        held_.push_back(record);
        heldAt_.push_back(placeOf(record));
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

    // Value j of the record `back` places before the front one (1 = the last seen), and its place.
    double before(std::size_t back, std::size_t j) const { return seen_[seen_.size() - back].path[j]; }
    double placeBefore(std::size_t back) const { return seenAt_[seenAt_.size() - back]; }

    // Where a record lies on the line, in records: its `at` where it has one (records lost on the
    // line between two are counted), else the number of records offered before it.
    double placeOf(const T& record) {
        ++offered_;
        if constexpr (requires { record.at; }) {
            return record.at;
        } else {
            return static_cast<double>(offered_);
        }
    }

    // The value at place t on the cubic through four points at distinct places.
    static double cubicAt(double t, const std::array<double, 4>& at, const std::array<double, 4>& value) {
        double sum = 0.0;
        for (std::size_t k = 0; k < 4; ++k) {
            double weight = 1.0;
            for (std::size_t m = 0; m < 4; ++m) {
                if (m != k) {
                    weight *= (t - at[m]) / (at[k] - at[m]);
                }
            }
            sum += weight * value[k];
        }
        return sum;
    }

    // The value at place t on the line through (tp, vp) and (tq, vq).
    static double along(double tp, double vp, double tq, double vq, double t) {
        return tp == tq ? vp : vp + (vp - vq) * (t - tp) / (tp - tq);
    }

    // Whether value j of the front record stays on a path; its distance from the midpoint (or, for the
    // first record of a stream, from the path after it) is noted for the scatter.
    bool onPath(std::size_t j, double& distance) const {
        const double v = held_[0].path[j];
        const double after1 = held_[1].path[j];
        const double after2 = held_[2].path[j];
        const double after3 = held_[3].path[j];
        const PathSlack& s = slack_[j];
        const double tolerance = s.fixed + s.share * std::abs(v) + kScatterFactor * scatter(j);
        const double t = heldAt_[0];
        const double alongAfter = along(heldAt_[1], after1, heldAt_[2], after2, t);
        const bool straightAfter =
            std::abs(after3 - along(heldAt_[1], after1, heldAt_[2], after2, heldAt_[3])) <= tolerance;
        if (seen_.empty()) {
            // Nothing before it: on the path after it, straight or steadily bending, or short of it
            // towards the next record (a scale that started or sped up as the stream began).
            distance = std::abs(v - alongAfter);
            const double bentAfter = 3.0 * after1 - 3.0 * after2 + after3;
            return within(v, alongAfter, after1, tolerance) || std::abs(v - bentAfter) <= tolerance;
        }
        // Where the neighbours put it: the cubic through the two records on either side, and the
        // cubic through the two beyond those (exact for a steady acceleration, and blind to a
        // corrupted neighbour next to it, which may lie along the same line). Second in a stream,
        // the midpoint of its neighbours or the parabola through them and the record after.
        if (seen_.size() >= 2) {
            distance = std::abs(v - cubicAt(t, {placeBefore(2), placeBefore(1), heldAt_[1], heldAt_[2]},
                                            {before(2, j), before(1, j), after1, after2}));
        } else {
            distance = std::min(std::abs(v - (before(1, j) + after1) / 2.0),
                                std::abs(v - (before(1, j) + 3.0 * after1 - after2) / 3.0));
        }
        const bool far = seen_.size() < 3 ||
                         std::abs(v - cubicAt(t, {placeBefore(3), placeBefore(2), heldAt_[2], heldAt_[3]},
                                              {before(3, j), before(2, j), after2, after3})) <=
                             tolerance + kScatterFactor * scatter(j);
        if (distance <= tolerance && far) {
            return true;
        }
        if (seen_.size() < 2) {
            // One record before it: on the path after it, or between that and the record before (a
            // scale that started or sped up between the two).
            return straightAfter && within(v, alongAfter, before(1, j), tolerance);
        }
        // A kink: the movement stopped, started or turned at this record, or records between were
        // lost. The record then lies on the straight path of the records before it or on that of the
        // records after it; a kink spread over up to two records puts it off both, towards the inside
        // of the bend, by up to a quarter of the change of step. Where both paths have one step (a
        // steady movement), that leaves no room: a corrupted record is off both by what its flipped
        // bit moved it, however fast the scale moves.
        const double alongBefore = along(placeBefore(1), before(1, j), placeBefore(2), before(2, j), t);
        // Early in a stream there is not yet a third record to tell a bent path by.
        const bool straightBefore =
            seen_.size() < 3 || std::abs(before(3, j) - along(placeBefore(1), before(1, j), placeBefore(2),
                                                              before(2, j), placeBefore(3))) <= tolerance;
        if (straightBefore && straightAfter) {
            // The steps a record apart.
            const double stepBefore =
                (before(1, j) - before(2, j)) / std::max(placeBefore(1) - placeBefore(2), 1.0);
            const double stepAfter = (after2 - after1) / std::max(heldAt_[2] - heldAt_[1], 1.0);
            const double bend = kBendShare * std::abs(stepAfter - stepBefore);
            return std::abs(v - alongBefore) <= tolerance + bend ||
                   std::abs(v - alongAfter) <= tolerance + bend;
        }
        // One side bends or holds a corrupted record: its step says nothing of the kink.
        if (straightBefore) {
            return std::abs(v - alongBefore) <= tolerance;
        }
        return straightAfter && std::abs(v - alongAfter) <= tolerance;
    }

    // Whether v lies between a and b, widened by `margin` on either side.
    static bool within(double v, double a, double b, double margin) {
        return v >= std::min(a, b) - margin && v <= std::max(a, b) + margin;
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
        seenAt_.push_back(heldAt_[0]);
        if (seen_.size() > 3) {
            seen_.pop_front();
            seenAt_.pop_front();
        }
        held_.pop_front();
        heldAt_.pop_front();
    }

    std::array<PathSlack, K> slack_;
    std::array<std::deque<double>, K> distances_;
    std::deque<T> seen_; // the last three records decided, newest last
    std::deque<T> held_;
    std::deque<double> seenAt_; // the places of seen_ and held_ on the line
    std::deque<double> heldAt_;
    std::deque<Verdict> decided_;
    long offered_ = 0;
};

} // namespace orvex::link
