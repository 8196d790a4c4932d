// The engineering display's write text: six hexadecimal digits, the first two the register byte and
// the last four the data.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace orvex::dialogs {

inline constexpr int kRegisterWriteDigits = 6;

// The register word of a text of exactly six hexadecimal digits (0-9, A-F, a-f; nothing else, no
// blanks or prefix); empty otherwise.
std::optional<std::uint32_t> parseRegisterWriteText(const QString& text);

} // namespace orvex::dialogs
