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
// Where the time between two records is unknown (the receive queue was emptied between them), the
// records on either side are judged apart, each side by its own paths, as at the start of a stream;
// a stretch too short for a path is judged by the span of the records nearest it.
//
// T carries `std::array<double, K> path`: the continuous values of the record (position, amplitude),
// and may carry `double at`: its place on the line, in records, and `bool afterGap`: the time between
// it and the record before is unknown.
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
        if constexpr (requires { record.afterGap; }) {
            stretch_ += record.afterGap ? 1 : 0;
        }
        heldStretch_.push_back(stretch_);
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

    // The records on one side of the front record within its stretch of known places, nearest first.
    struct Side {
        std::size_t count = 0;
        std::array<double, 3> at{};
        std::array<double, 3> value{};
    };

    // The front record's neighbours for value j: those seen before it and those held after it, as far
    // as the places between them are known (no unknown gap between).
    Side sideBefore(std::size_t j) const {
        Side side;
        const long stretch = heldStretch_[0];
        for (std::size_t back = 1; back <= seen_.size() && seenStretch_[seen_.size() - back] == stretch;
             ++back) {
            side.at[side.count] = placeBefore(back);
            side.value[side.count] = before(back, j);
            ++side.count;
        }
        return side;
    }
    Side sideAfter(std::size_t j) const {
        Side side;
        for (std::size_t k = 1; k <= kAhead && heldStretch_[k] == heldStretch_[0]; ++k) {
            side.at[side.count] = heldAt_[k];
            side.value[side.count] = held_[k].path[j];
            ++side.count;
        }
        return side;
    }
    // The same records seen backwards in time: a record before a gap is judged like the first of a
    // stream, by the records before it.
    static Side mirrored(Side side) {
        for (double& at : side.at) {
            at = -at;
        }
        return side;
    }

    // Whether value j of the front record stays on a path; its distance from the midpoint (or, for the
    // first record of a stretch, from the path after it) is noted for the scatter. Paths are taken
    // only over records whose places are known against each other: where the time between two
    // records is unknown (the receive queue was emptied between them), neither side's path says
    // where the other side lies.
    bool onPath(std::size_t j, double& distance) const {
        const double v = held_[0].path[j];
        const PathSlack& s = slack_[j];
        const double tolerance = s.fixed + s.share * std::abs(v) + kScatterFactor * scatter(j);
        const Side before = sideBefore(j);
        const Side after = sideAfter(j);
        if (after.count == kAhead) {
            return judged(v, heldAt_[0], before, after, tolerance, scatter(j), distance);
        }
        if (before.count == kAhead) {
            return judged(v, -heldAt_[0], mirrored(after), mirrored(before), tolerance, scatter(j), distance);
        }
        // A short stretch between two gaps: too few records for a path. A corrupted value jumps out of
        // the span of the records nearest in time, known places or not; a real one stays near it.
        distance = 0.0;
        const bool onStraight =
            (before.count == 2 && std::abs(v - along(before.at[0], before.value[0], before.at[1],
                                                     before.value[1], heldAt_[0])) <= tolerance) ||
            (after.count == 2 && std::abs(v - along(after.at[0], after.value[0], after.at[1], after.value[1],
                                                    heldAt_[0])) <= tolerance);
        if (onStraight || seen_.empty()) {
            return true;
        }
        const double previous = seen_.back().path[j];
        const double next = held_[1].path[j];
        const double low = std::min(previous, next);
        const double high = std::max(previous, next);
        const double margin = (high - low) / 2.0 + tolerance;
        return v >= low - margin && v <= high + margin;
    }

    // The judgement of value v at place t with `after` holding three records and `before` up to three.
    static bool judged(double v, double t, const Side& before, const Side& after, double tolerance,
                       double scatter, double& distance) {
        const double after1 = after.value[0];
        const double after2 = after.value[1];
        const double after3 = after.value[2];
        const double alongAfter = along(after.at[0], after1, after.at[1], after2, t);
        const bool straightAfter =
            std::abs(after3 - along(after.at[0], after1, after.at[1], after2, after.at[2])) <= tolerance;
        if (before.count == 0) {
            // Nothing before it: on the path after it, straight or steadily bending, or short of it
            // towards the next record (a scale that started or sped up as the stream began).
            distance = std::abs(v - alongAfter);
            const double bentAfter = 3.0 * after1 - 3.0 * after2 + after3;
            return within(v, alongAfter, after1, tolerance) || std::abs(v - bentAfter) <= tolerance;
        }
        const double before1 = before.value[0];
        // Where the neighbours put it: the cubic through the two records on either side, and the
        // cubic through the two beyond those (exact for a steady acceleration, and blind to a
        // corrupted neighbour next to it, which may lie along the same line). Second in a stream,
        // the midpoint of its neighbours or the parabola through them and the record after.
        if (before.count >= 2) {
            distance = std::abs(v - cubicAt(t, {before.at[1], before.at[0], after.at[0], after.at[1]},
                                            {before.value[1], before1, after1, after2}));
        } else {
            distance = std::min(std::abs(v - (before1 + after1) / 2.0),
                                std::abs(v - (before1 + 3.0 * after1 - after2) / 3.0));
        }
        const bool far = before.count < 3 ||
                         std::abs(v - cubicAt(t, {before.at[2], before.at[1], after.at[1], after.at[2]},
                                              {before.value[2], before.value[1], after2, after3})) <=
                             tolerance + kScatterFactor * scatter;
        if (distance <= tolerance && far) {
            return true;
        }
        if (before.count < 2) {
            // One record before it: on the path after it, or between that and the record before (a
            // scale that started or sped up between the two).
            return straightAfter && within(v, alongAfter, before1, tolerance);
        }
        // A kink: the movement stopped, started or turned at this record, or records between were
        // lost. The record then lies on the straight path of the records before it or on that of the
        // records after it; a kink spread over up to two records puts it off both, towards the inside
        // of the bend, by up to a quarter of the change of step. Where both paths have one step (a
        // steady movement), that leaves no room: a corrupted record is off both by what its flipped
        // bit moved it, however fast the scale moves.
        const double before2 = before.value[1];
        const double alongBefore = along(before.at[0], before1, before.at[1], before2, t);
        // Early in a stream there is not yet a third record to tell a bent path by.
        const bool straightBefore =
            before.count < 3 || std::abs(before.value[2] - along(before.at[0], before1, before.at[1], before2,
                                                                 before.at[2])) <= tolerance;
        if (straightBefore && straightAfter) {
            // The steps a record apart (the sides' places run the same way as t).
            const double stepBefore =
                (before1 - before2) / std::max(std::abs(before.at[0] - before.at[1]), 1.0);
            const double stepAfter = (after2 - after1) / std::max(std::abs(after.at[1] - after.at[0]), 1.0);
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
        seenStretch_.push_back(heldStretch_[0]);
        if (seen_.size() > 3) {
            seen_.pop_front();
            seenAt_.pop_front();
            seenStretch_.pop_front();
        }
        held_.pop_front();
        heldAt_.pop_front();
        heldStretch_.pop_front();
    }

    std::array<PathSlack, K> slack_;
    std::array<std::deque<double>, K> distances_;
    std::deque<T> seen_; // the last three records decided, newest last
    std::deque<T> held_;
    std::deque<double> seenAt_; // the places of seen_ and held_ on the line
    std::deque<double> heldAt_;
    std::deque<long> seenStretch_; // which stretch of known places each record lies in
    std::deque<long> heldStretch_;
    long stretch_ = 0;
    std::deque<Verdict> decided_;
    long offered_ = 0;
};

} // namespace orvex::link
