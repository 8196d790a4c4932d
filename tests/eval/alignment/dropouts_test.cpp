// Signal quality over time: runs at or below a level counted, the longest and the total time, and where
// the longest began.
#include "eval/alignment/dropouts.h"
#include "eval/alignment/signal_levels.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace orvex::alignment {
namespace {

// Records 10 ms apart with the given signals.
std::vector<LevelPoint> series(std::initializer_list<double> percents) {
    std::vector<LevelPoint> points;
    int i = 0;
    for (const double p : percents) {
        points.push_back({0.01 * i, p, 100 * i});
        ++i;
    }
    return points;
}

struct DipRun {
    const char* name;
    std::vector<LevelPoint> points;
    int count;
    double longest;
    double total;
    double longestAt;
};

TEST(Dropouts, CountedWithTheLongestAndTheTotal) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const DipRun runs[] = {
        {"none", series({40, 40, 40}), 0, 0.0, 0.0, 0.0},
        {"one record lasts one interval", series({40, 10, 40}), 1, 0.01, 0.01, 0.01},
        {"at the level counts", series({40, 20, 40}), 1, 0.01, 0.01, 0.01},
        {"two runs, the second longer", series({10, 40, 40, 10, 10, 10, 40}), 2, 0.03, 0.04, 0.03},
        {"a run to the end lasts to one interval past its last record", series({40, 10, 10}), 1, 0.02, 0.02,
         0.01},
        {"no signal at all (not a number)", series({40, nan, 40}), 1, 0.01, 0.01, 0.01},
    };
    for (const DipRun& r : runs) {
        const Dropouts d = findDropouts(r.points, 20.0);
        EXPECT_EQ(d.count, r.count) << r.name;
        EXPECT_NEAR(d.longestSeconds, r.longest, 1e-9) << r.name;
        EXPECT_NEAR(d.totalSeconds, r.total, 1e-9) << r.name;
        EXPECT_EQ(d.levelPercent, 20.0);
        if (r.count > 0) {
            ASSERT_TRUE(d.longestAt) << r.name;
            EXPECT_NEAR(d.longestAt->seconds, r.longestAt, 1e-9) << r.name;
            EXPECT_EQ(d.longestAt->positionCounts, static_cast<int>(r.longestAt * 1e4 + 0.5)) << r.name;
        }
    }
}

// The gauge's red and yellow bands on the A/D scale: 123 and 154 over 0.325, in % of 2048.
TEST(Dropouts, TheLevelsAreTheGaugesBands) {
    EXPECT_NEAR(kRedLevelPercent, 123.0 / 0.325 / 2048.0 * 100.0, 1e-9);
    EXPECT_NEAR(kYellowLevelPercent, 154.0 / 0.325 / 2048.0 * 100.0, 1e-9);
}

} // namespace
} // namespace orvex::alignment
