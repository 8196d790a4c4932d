/*
 * Joins fixed-width, zero-padded date and time fields, so names with one base sort by local time.
 */
#include "core/dated_file_name.h"

namespace orvex::core {

QString datedFileName(const QString& base, const QString& extension, const QDateTime& when) {
    return base + QLatin1Char('-') + when.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmm")) +
           QLatin1Char('.') + extension;
}

} // namespace orvex::core
