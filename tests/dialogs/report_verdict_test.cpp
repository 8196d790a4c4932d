// What the report condenses: the alarm history as the main window writes it, counted per kind with its
// first and last time.
#include "dialogs/report/report_texts.h"
#include "eval/status/alarm_line.h"

#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>

namespace orvex::dialogs::report {
namespace {

TEST(ReportAlarms, EachKindIsCountedWithItsFirstAndLastTime) {
    using status::AlarmKind;
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const QDateTime start(QDate(2026, 12, 18), QTime(9, 0, 0));
    const auto line = [&](AlarmKind kind, int second, const char* units) {
        return status::alarmHistoryLine(kind, QStringLiteral("12.345"), QString::fromLatin1(units),
                                        start.addSecs(second), locale);
    };
    // Newest first, as the history list holds them; both unit widths of the line.
    const QStringList lines{line(AlarmKind::Green, 40, "mm"), line(AlarmKind::Red, 30, "microns"),
                            line(AlarmKind::Yellow, 20, "mm"), line(AlarmKind::Red, 10, "mm"),
                            line(AlarmKind::Red, 5, "microns")};
    const auto summary = condenseAlarms(lines);
    ASSERT_EQ(summary.size(), 4U);
    EXPECT_EQ(summary[0].kind, QStringLiteral("Red Alarm"));
    EXPECT_EQ(summary[0].count, 3);
    EXPECT_EQ(summary[0].first, QStringLiteral("December 18, 2026  at  09:00:05"));
    EXPECT_EQ(summary[0].last, QStringLiteral("December 18, 2026  at  09:00:30"));
    EXPECT_EQ(summary[1].count, 1); // Yellow Alarm
    EXPECT_EQ(summary[2].count, 0); // Over Signal
    EXPECT_TRUE(summary[2].first.isEmpty());
    EXPECT_EQ(summary[3].count, 1); // Green Level
    EXPECT_EQ(summary[3].last, QStringLiteral("December 18, 2026  at  09:00:40"));
}

} // namespace
} // namespace orvex::dialogs::report
