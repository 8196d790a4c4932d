/*
 * Turns history lines into the bytes of an alarm history file and saves them in one replacing
 * write, whose error text, empty on success, decides the result.
 */
#include "dialogs/alarm_history_file.h"

#include "core/safe_file.h"

namespace orvex::dialogs {

QByteArray alarmHistoryFileBytes(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

bool writeAlarmHistoryFile(const QString& path, const QStringList& lines, QString& error) {
    error = core::saveFileReplacing(path, alarmHistoryFileBytes(lines));
    return error.isEmpty();
}

} // namespace orvex::dialogs
