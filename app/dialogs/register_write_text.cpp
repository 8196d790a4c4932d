/*
 * Turns a register write text into its number: the length is checked first, then each character is
 * converted and appended as the next lower digit, and the first wrong character ends the parse
 * without a value.
 */
#include "dialogs/register_write_text.h"

namespace orvex::dialogs {

namespace {

// Compares plain code units, so digits of other scripts are refused.
std::optional<std::uint32_t> hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return static_cast<std::uint32_t>(u - u'0');
    }
    if (u >= u'A' && u <= u'F') {
        return static_cast<std::uint32_t>(u - u'A' + 10);
    }
    if (u >= u'a' && u <= u'f') {
        return static_cast<std::uint32_t>(u - u'a' + 10);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::uint32_t> parseRegisterWriteText(const QString& text) {
    if (text.size() != kRegisterWriteDigits) {
        return std::nullopt;
    }
    std::uint32_t word = 0;
    for (const QChar c : text) {
        const auto digit = hexDigit(c);
        if (!digit) {
            return std::nullopt;
        }
        // Six digits fill 24 bits, so the word cannot overflow. "1A00FF" runs through 1 and 26 to
        // 0x1A00FF.
        word = word * 16u + *digit;
    }
    return word;
}

} // namespace orvex::dialogs
