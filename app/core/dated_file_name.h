// The default name of a file the program writes: what it holds and when, so that files saved one
// after another sort by time and none replaces another by accident.
#pragma once

#include <QDateTime>
#include <QString>

namespace orvex::core {

// "<base>-<YYYYMMDD-HHMM>.<extension>" in local time.
QString datedFileName(const QString& base, const QString& extension, const QDateTime& when);

} // namespace orvex::core
