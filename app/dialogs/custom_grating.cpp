/*
 * Turns typed CPR text into a number in range, or nothing when it breaks a rule, and builds the
 * description line without checking its number again.
 */
#include "dialogs/custom_grating.h"

#include "core/number_format.h"

namespace orvex::dialogs {

std::optional<int> parseCustomGratingCpr(const QString& text) {
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1Char('+'))) {
        digits.remove(0, 1);
    }
    // Nine digits at most, leading zeros included, keep the value below within int: 999999999
    // still fits, and the range check then refuses it.
    if (digits.isEmpty() || digits.size() > 9) {
        return std::nullopt;
    }
    int value = 0;
    for (const QChar c : digits) {
        // Only ASCII digits: QChar::isDigit would also accept other scripts' digits.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value < kMinCustomCpr || value > kMaxCustomCpr) {
        return std::nullopt;
    }
    return value;
}

QString customGratingLine(const QString& sizeText, int cpr) {
    return QStringLiteral(" ") + sizeText + QStringLiteral("mm - ") +
           QString::fromStdString(core::numfmt::number(static_cast<double>(cpr), 8, 0)) +
           QStringLiteral(" CPR at x4 interp");
}

} // namespace orvex::dialogs
