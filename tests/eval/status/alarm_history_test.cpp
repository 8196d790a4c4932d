// The alarm history in memory: newest first, bounded, and the dropped older lines counted.
#include "eval/status/alarm_history.h"

#include <gtest/gtest.h>

namespace orvex::status {
namespace {

QString lineNumber(qsizetype n) {
    return QStringLiteral("\tRed Alarm   \t%1").arg(n);
}

TEST(AlarmHistoryTest, KeepsTheNewestLinesFirstAndCountsTheOlderOnesDropped) {
    AlarmHistory history;
    const qsizetype added = AlarmHistory::kKeptLines + 7;
    for (qsizetype n = 0; n < added; ++n) {
        history.addNewest(lineNumber(n));
        // With n + 1 lines added, the count stays 0 up to n = kKeptLines - 1, is 1 at n =
        // kKeptLines and ends at 7. The difference is negative until the history is full, which
        // signed qsizetype can hold and max turns into 0.
        ASSERT_EQ(history.droppedLines(), std::max<qsizetype>(0, n + 1 - AlarmHistory::kKeptLines)) << n;
    }
    // Must stop the test on failure: front() and back() below need a list that isn't empty.
    ASSERT_EQ(history.lines().size(), AlarmHistory::kKeptLines);
    EXPECT_EQ(history.lines().front(), lineNumber(added - 1));
    EXPECT_EQ(history.lines().back(), lineNumber(7)) << "the seven oldest went";

    history.clear();
    EXPECT_TRUE(history.lines().isEmpty());
    EXPECT_EQ(history.droppedLines(), 0);
    history.addNewest(lineNumber(1));
    EXPECT_EQ(history.lines(), QStringList{lineNumber(1)});
}

} // namespace
} // namespace orvex::status
