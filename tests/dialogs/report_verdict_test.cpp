// What the report condenses: the overall verdict (a warning still passes, a failed quantity fails, and
// so does a report whose encoder signal could not be measured, whatever the sweep says), and the alarm
// history as the main window writes it, counted per kind with its first and last time.
#include "dialogs/report/report_texts.h"
#include "eval/status/alarm_line.h"

#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>
#include <optional>

namespace orvex::dialogs::report {
namespace {

struct VerdictCase {
    const char* name;
    alignment::SignalState signal;
    std::optional<alignment::Grade> worst;
    const char* expected;
};

TEST(ReportVerdict, PassesOnlyAMeasuredFigureWithNothingFailed) {
    using alignment::Grade;
    using alignment::SignalState;
    const VerdictCase cases[] = {
        {"all pass", SignalState::Measured, Grade::Pass, "PASS"},
        {"a warning", SignalState::Measured, Grade::Warn, "PASS"},
        {"a failure", SignalState::Measured, Grade::Fail, "FAIL"},
        {"still scale, good sweep", SignalState::Still, Grade::Pass, "FAIL"},
        {"no ellipse, good sweep", SignalState::NoEllipse, Grade::Pass, "FAIL"},
        {"nothing judged", SignalState::Still, std::nullopt, "FAIL"},
    };
    for (const VerdictCase& c : cases) {
        AlignmentResult result;
        result.signal.state = c.signal;
        result.verdict.overall = c.worst;
        EXPECT_EQ(overallText(result).toStdString(), c.expected) << c.name;
    }
}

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
