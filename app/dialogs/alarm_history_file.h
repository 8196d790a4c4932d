// Alarm history files (".alm"): plain text, one history line per text line in the order given
// (newest first), each ended by CR LF, no header. The lines keep their tabs; text is UTF-8.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orvex::dialogs {

// The whole file; no lines give an empty file.
QByteArray alarmHistoryFileBytes(const QStringList& lines);

// Writes the file through a temporary file renamed into place, so an existing file is replaced only
// once everything was written. On failure returns false with the reason in `error`; the target is
// then as it was.
bool writeAlarmHistoryFile(const QString& path, const QStringList& lines, QString& error);

} // namespace orvex::dialogs
