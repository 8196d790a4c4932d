// The judgement of each streamed record against the records around it: a record with a flipped bit
// leaves the path of its neighbours, a real one never does, and nothing locks the judgement up.
#include "link/threads/lookahead_gate.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace orvex::link;

namespace orvex {
namespace {

// The gate is a template over the record type and reads the values to judge from path. This record
// has nothing else; the records further down add their place on the line and a gap mark.
struct Value {
    std::array<double, 1> path{};
};

// The verdicts on `values`, in order; the last three records wait for records that never come.
std::string verdicts(const std::vector<double>& values, PathSlack slack) {
    LookaheadGate<Value, 1> gate({slack});
    std::string out;
    for (const double v : values) {
        gate.offer(Value{{v}});
        // A record is decided once later ones have arrived, so an offer need not give a verdict:
        // the first three give none. The loop takes what is ready until take() comes back empty.
        while (const auto verdict = gate.take()) {
            out += verdict->kept ? '+' : '-';
        }
    }
    // Holds for lists of at least three values. The result is three characters shorter than the
    // input: eight values give five verdicts.
    EXPECT_EQ(gate.held(), (LookaheadGate<Value, 1>::kAhead));
    return out;
}

TEST(LookaheadGate, RecordsOffThePathOfTheirNeighboursAreRefused) {
    struct Case {
        const char* what;
        std::vector<double> values;
        PathSlack slack;
        std::string expected;
    };
    // The character at index i judges the value at index i. In "one flipped bit" the neighbours
    // put index 3 at 300, so 4296 is refused and the 400 after it is still kept. The two agreeing
    // corrupted records are 300 and 400 with 32768 added to both: two records that fit each other
    // are not enough, while the four at 5000 in the real jump are. With a slack of 16, a lone 8
    // passes and a lone 32 does not.
    const std::vector<Case> cases = {
        {"a steady movement", {0, 100, 200, 300, 400, 500, 600, 700}, {16, 0}, "+++++"},
        {"a scale at rest with a few counts of jitter", {5, 0, 9, 3, 0, 12, 4, 8}, {16, 0}, "+++++"},
        {"a turn", {0, 50, 90, 110, 115, 110, 90, 50}, {16, 0}, "+++++"},
        {"a hard, steady braking and turning back",
         {0, 300, 560, 780, 960, 1100, 1200, 1260, 1280, 1260, 1200, 1100},
         {16, 0},
         "+++++++++"},
        {"a scale that stops at once", {0, 100, 200, 300, 300, 300, 300, 300}, {16, 0}, "+++++"},
        {"a scale that starts at once", {0, 0, 0, 0, 100, 200, 300, 400}, {16, 0}, "+++++"},
        {"a vibrating scale: refused until its scatter is known, then kept",
         {0, 200, -150, 180, -210, 90, 0, 170, -190, 220, -40, 130, -160, 60, 210, -120},
         {16, 0},
         "--------+++++"},
        {"one flipped bit", {0, 100, 200, 4296, 400, 500, 600, 700}, {16, 0}, "+++-+"},
        {"a small flipped bit beyond the slack", {0, 0, 0, 32, 0, 0, 0, 0}, {16, 0}, "+++-+"},
        {"a small flipped bit within the slack", {0, 0, 0, 8, 0, 0, 0, 0}, {16, 0}, "+++++"},
        {"two corrupted records that agree with each other",
         {0, 100, 200, 33068, 33168, 500, 600, 700, 800},
         {16, 0},
         "+++--+"},
        {"two corrupted records along a line with the one before",
         {-12000, -12030, -12056, -12077, -77652, -143206, -12167, -12190, -12212, -12234},
         {16, 0},
         "++++--+"},
        {"two corrupted amplitudes along a line with the one after",
         {1140, 1140, 1140, 1278, 1202, 1140, 1140, 1140, 1140},
         {12, 1.0 / 64},
         "+++--+"},
        {"a real jump loses nothing", {0, 0, 0, 0, 5000, 5000, 5000, 5000}, {16, 0}, "+++++"},
        {"a corrupted first record", {9000, 100, 200, 300, 400, 500}, {16, 0}, "-++"},
        {"a corrupted second record: the first cannot be told from it",
         {100, 9000, 300, 400, 500, 600},
         {16, 0},
         "--+"},
        {"an amplitude dropping for one record",
         {1140, 1140, 1140, 1000, 1140, 1140, 1140},
         {16, 1.0 / 16},
         "+++-"},
        {"an amplitude wavering", {1140, 1120, 1160, 1090, 1150, 1130, 1140}, {16, 1.0 / 16}, "++++"},
        {"an amplitude that really falls",
         {1140, 1140, 1140, 600, 600, 600, 600, 600},
         {16, 1.0 / 16},
         "+++++"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(verdicts(c.values, c.slack), c.expected) << c.what;
    }
}

TEST(LookaheadGate, EveryValueOfARecordMustStayOnItsPath) {
    struct Pair {
        std::array<double, 2> path{};
    };
    // One slack for each value, in the order of path: position first, then amplitude. A single
    // value off its path refuses the whole record, so the 700 costs the fourth record its place
    // although 300 continues the steps of 100.
    LookaheadGate<Pair, 2> gate({PathSlack{16, 0}, PathSlack{16, 1.0 / 16}});
    const std::vector<Pair> records = {{{0, 1140}},   {{100, 1140}}, {{200, 1140}}, {{300, 700}},
                                       {{400, 1140}}, {{500, 1140}}, {{600, 1140}}};
    std::string out;
    for (const Pair& p : records) {
        gate.offer(p);
        while (const auto verdict = gate.take()) {
            out += verdict->kept ? '+' : '-';
        }
    }
    EXPECT_EQ(out, "+++-"); // the fourth record's position is on its way, its amplitude is not
}

TEST(LookaheadGate, PathsAreTakenOverTheRecordsPlacesOnTheLine) {
    struct Placed {
        std::array<double, 1> path{};
        // Place on the line, counting lost records as well, so a step of 2 means that one record
        // is missing before this one.
        double at = 0.0;
    };
    struct Case {
        const char* what;
        std::vector<Placed> records; // 128 counts a record, some lost on the line
        std::string expected;
    };
    // The true value is 128 times the place. In the third case place 5 should read 640; with bit 7
    // cleared it reads 512, which is the value for place 4 and would pass if records were simply
    // counted. In the fourth case 672 is 640 plus 32, well over the slack of 6.
    const std::vector<Case> cases = {
        {"a record between lost ones",
         {{{0}, 0},
          {{128}, 1},
          {{256}, 2},
          {{384}, 3},
          {{640}, 5},
          {{1024}, 8},
          {{1152}, 9},
          {{1280}, 10},
          {{1408}, 11}},
         "++++++"},
        {"records lost around a stop",
         {{{0}, 0},
          {{128}, 1},
          {{256}, 2},
          {{384}, 3},
          {{448}, 5},
          {{448}, 7},
          {{448}, 8},
          {{448}, 9},
          {{448}, 10}},
         "++++++"},
        {"a record a flipped bit 7 short after a lost one: on the line as if nothing were lost",
         {{{0}, 0},
          {{128}, 1},
          {{256}, 2},
          {{384}, 3},
          {{512}, 5},
          {{768}, 6},
          {{896}, 7},
          {{1024}, 8},
          {{1152}, 9}},
         "++++-+"},
        {"a record 32 counts off between lost ones",
         {{{0}, 0},
          {{128}, 1},
          {{256}, 2},
          {{384}, 3},
          {{672}, 5},
          {{1024}, 8},
          {{1152}, 9},
          {{1280}, 10},
          {{1408}, 11}},
         "++++-+"},
    };
    for (const Case& c : cases) {
        // A new gate for each case, so the records of one case are not neighbours of the next.
        LookaheadGate<Placed, 1> gate({PathSlack{6, 0}});
        std::string out;
        for (const Placed& p : c.records) {
            gate.offer(p);
            while (const auto verdict = gate.take()) {
                out += verdict->kept ? '+' : '-';
            }
        }
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

// Where the receive queue was emptied between two records, how many records the line brought
// meanwhile is unknown: the reader counts one. The scale moved on all the same, so a path across the
// gap says nothing; each side is judged by its own records.
TEST(LookaheadGate, RecordsAcrossAnUnknownGapAreJudgedByTheirOwnSide) {
    struct Gapped {
        std::array<double, 1> path{};
        double at = 0.0;
        // Set on the first record after the gap, not on the last one before it.
        bool afterGap = false;
    };
    struct Sent {
        int index;         // on the line, 128 counts a record
        double spoilt = 0; // counts a flipped bit added
        bool gap = false;  // the queue was emptied before it
    };
    struct Case {
        const char* what;
        std::vector<Sent> sent;
        std::string expected;
    };
    // A lone record between two gaps has no neighbour on its own side. The first case expects real
    // ones, such as index 9 or 14, to be kept; the third expects the one with 4096 added to be
    // refused.
    const std::vector<Case> cases = {
        {"stretches of one to four records between gaps of one to four records",
         {{0},
          {1},
          {2},
          {3},
          {5, 0, true},
          {6},
          {9, 0, true},
          {11, 0, true},
          {12},
          {14, 0, true},
          {17, 0, true},
          {18},
          {19},
          {20},
          {21, 0, true},
          {23, 0, true},
          {24},
          {25},
          {26}},
         "++++++++++++++++"},
        {"a flipped bit in a stretch of three",
         {{0}, {1}, {2}, {3}, {6, 0, true}, {7, 4096}, {8}, {11, 0, true}, {12}, {13}, {14}},
         "+++++-++"},
        {"a flipped bit in a lone record between two gaps",
         {{0}, {1}, {2}, {3}, {6, 4096, true}, {9, 0, true}, {10}, {11}, {12}, {13}},
         "++++-++"},
        {"a flipped bit in the last record before a gap",
         {{0}, {1}, {2}, {3}, {4}, {5, -4096}, {8, 0, true}, {9}, {10}, {11}, {12}},
         "+++++-++"},
        {"a flipped bit in the first record after a gap",
         {{0}, {1}, {2}, {3}, {4}, {7, 4096, true}, {8}, {9}, {10}, {11}},
         "+++++-+"},
    };
    for (const Case& c : cases) {
        LookaheadGate<Gapped, 1> gate({PathSlack{6, 0}});
        std::string out;
        double place = 0.0;
        int last = 0;
        for (const Sent& s : c.sent) {
            // Builds the place as a reader would know it: the true step within a stretch, but 1
            // across a gap, however many records went by. In the second case index 3 is at place
            // 3, index 6 after the gap at place 4 and index 7 at place 5.
            place += s.gap ? 1.0 : static_cast<double>(s.index - last);
            // Updated across gaps too; otherwise the step after a gap would take in the records
            // that the gap hid.
            last = s.index;
            // The value follows the true index while the place does not. Index 6 carries 768 at
            // place 4, where the line through the earlier records would give 512, so judging it
            // across the gap would refuse a real record.
            gate.offer(Gapped{{128.0 * s.index + s.spoilt}, place, s.gap});
            while (const auto verdict = gate.take()) {
                out += verdict->kept ? '+' : '-';
            }
        }
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

} // namespace
} // namespace orvex
