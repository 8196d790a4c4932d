#include "eval/status/alarm_line.h"

namespace orvex::status {

namespace {
constexpr int kPositionWidth = 18;
// Units texts this short end before the next tab stop, so one more tab keeps the time stamps in
// one column; "microns" needs it as well.
constexpr int kShortUnits = 7;
} // namespace

QString alarmLabel(AlarmKind kind) {
    switch (kind) {
    case AlarmKind::Red:
        return QStringLiteral("\tRed Alarm   \t");
    case AlarmKind::Yellow:
        return QStringLiteral("\tYellow Alarm\t");
    case AlarmKind::OverSignal:
        return QStringLiteral("\tOver Signal \t");
    case AlarmKind::Green:
        break;
    }
    return QStringLiteral("\tGreen Level \t");
}

QString alarmTimestamp(const QDateTime& when, const QLocale& locale) {
    // The month's own (nominative) name, as a calendar heading shows it.
    const QDate date = when.date();
    return locale.standaloneMonthName(date.month(), QLocale::LongFormat) + QLatin1Char(' ') +
           QString::number(date.day()) + QStringLiteral(", ") + QString::number(date.year()) +
           QStringLiteral("  at  ") + when.time().toString(QStringLiteral("HH:mm:ss"));
}

QString alarmHistoryLine(AlarmKind kind, const QString& positionText, const QString& units,
                         const QDateTime& when, const QLocale& locale) {
    QString line = alarmLabel(kind) + positionText.rightJustified(kPositionWidth, QLatin1Char(' '), false);
    line += QLatin1Char('\t') + units;
    if (units.size() < kShortUnits || units == QLatin1String("microns")) {
        line += QLatin1Char('\t');
    }
    line += QStringLiteral("\t   ") + alarmTimestamp(when, locale);
    return line;
}

} // namespace orvex::status
