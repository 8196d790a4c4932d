/*
 * Pins the exact text of an alarm history line, character by character. Label and timestamp are
 * first checked alone, then within whole lines, where the position is right-aligned in 18
 * characters and the units are followed by one or two tabs and three spaces. Moment and locale are
 * passed in, so the results depend on neither the clock nor the machine's language.
 */
#include "eval/status/alarm_line.h"

#include <gtest/gtest.h>

namespace {

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
// A one-digit day and an afternoon hour, so a padded day or a 12-hour clock would show up in the
// text.
const QDateTime kMarch5(QDate(2004, 3, 5), QTime(14, 2, 33));

TEST(AlarmLabel, TabTwelveCharactersTab) {
    EXPECT_EQ(orvex::status::alarmLabel(orvex::status::AlarmKind::Red), QStringLiteral("\tRed Alarm   \t"));
    EXPECT_EQ(orvex::status::alarmLabel(orvex::status::AlarmKind::Yellow),
              QStringLiteral("\tYellow Alarm\t"));
    EXPECT_EQ(orvex::status::alarmLabel(orvex::status::AlarmKind::OverSignal),
              QStringLiteral("\tOver Signal \t"));
    EXPECT_EQ(orvex::status::alarmLabel(orvex::status::AlarmKind::Green), QStringLiteral("\tGreen Level \t"));
}

TEST(AlarmTimestamp, FullMonthDayWithoutZeroAnd24HourTime) {
    EXPECT_EQ(orvex::status::alarmTimestamp(kMarch5, kEnglish),
              QStringLiteral("March 5, 2004  at  14:02:33"));
    // Here the hour is below ten: it gets its zero (09) while the day, also 9, does not.
    EXPECT_EQ(orvex::status::alarmTimestamp(QDateTime(QDate(2011, 11, 9), QTime(9, 5, 7)), kEnglish),
              QStringLiteral("November 9, 2011  at  09:05:07"));
    // The locale changes the month name alone; the order, the comma and "at" stay. The name is
    // spelled as UTF-8 bytes, hence fromUtf8.
    EXPECT_EQ(orvex::status::alarmTimestamp(kMarch5, QLocale(QLocale::German, QLocale::Germany)),
              QString::fromUtf8("M\xC3\xA4rz 5, 2004  at  14:02:33"));
}

TEST(AlarmHistoryLine, RedAlarmInMillimetres) {
    EXPECT_EQ(orvex::status::alarmHistoryLine(orvex::status::AlarmKind::Red, QStringLiteral("1.250"),
                                              QStringLiteral("mm"), kMarch5, kEnglish),
              QStringLiteral("\tRed Alarm   \t             1.250\tmm\t\t   March 5, 2004  at  14:02:33"));
}

TEST(AlarmHistoryLine, ShortUnitsAndMicronsGetAnExtraTab) {
    // Length alone does not decide the tabs: microns and radians both have seven letters, yet
    // microns is followed by two tabs and radians by one. Empty units still keep their leading
    // tab, which makes three in a row.
    const struct {
        const char* units;
        const char* middle;
    } cases[] = {{"inches", "\tinches\t\t   "},
                 {"microns", "\tmicrons\t\t   "},
                 {"nanometers", "\tnanometers\t   "},
                 {"counts", "\tcounts\t\t   "},
                 {"arcmin", "\tarcmin\t\t   "},
                 {"radians", "\tradians\t   "},
                 {"", "\t\t\t   "}};
    for (const auto& c : cases) {
        const QString line =
            orvex::status::alarmHistoryLine(orvex::status::AlarmKind::Green, QStringLiteral("0"),
                                            QString::fromLatin1(c.units), kMarch5, kEnglish);
        EXPECT_EQ(line, QStringLiteral("\tGreen Level \t") + QString(17, QLatin1Char(' ')) +
                            QStringLiteral("0") + QString::fromLatin1(c.middle) +
                            QStringLiteral("March 5, 2004  at  14:02:33"))
            << c.units;
    }
}

TEST(AlarmHistoryLine, LongPositionTextIsNotShortened) {
    // Twenty characters, two more than the padded width, so the text follows the label's tab with
    // no space before it and no digit lost.
    const QString position = QStringLiteral("-1,234,567,890.12345");
    const QString line = orvex::status::alarmHistoryLine(orvex::status::AlarmKind::Yellow, position,
                                                         QStringLiteral("microns"), kMarch5, kEnglish);
    EXPECT_TRUE(
        line.startsWith(QStringLiteral("\tYellow Alarm\t") + position + QStringLiteral("\tmicrons\t\t")));
}

} // namespace
