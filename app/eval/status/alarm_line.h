// The lines of the alarm history: label, position text padded to 18 characters, units and a
// time stamp, separated by tabs so the saved history lines up in columns.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace orvex::status {

enum class AlarmKind { Red, Yellow, OverSignal, Green };

// A tab, twelve characters and a tab ("\tRed Alarm   \t").
QString alarmLabel(AlarmKind kind);

// "March 5, 2004  at  14:02:33": the month's full name in the given locale, day without leading
// zero, 24-hour time.
QString alarmTimestamp(const QDateTime& when, const QLocale& locale);

QString alarmHistoryLine(AlarmKind kind, const QString& positionText, const QString& units,
                         const QDateTime& when, const QLocale& locale);

} // namespace orvex::status
