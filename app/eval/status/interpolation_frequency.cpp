#include "eval/status/interpolation_frequency.h"

#include <array>
#include <string_view>

namespace orvex::status {

namespace {
// Display texts per frequency code; empty where the electronics type has none. The letters are
// the display's own ("KHz" and "kHz" both occur).
constexpr std::array<std::string_view, 16> kZE70cTexts{
    "", " 7.2 MHz", " 3.6 MHz", " 1.8 MHz", " 900 KHz", " 450 KHz", " 225 KHz", "",
    "", "",         "",         "",         "",         "",         "",         ""};
constexpr std::array<std::string_view, 16> kZE70xTexts{
    " 12.5 MHz",  " 6.25 MHz", " 3.125 MHz", " 1.8 MHz",  " 900 KHz",  " 450 kHz",  " 225 kHz",  " 12.5 MHz",
    " 4.167 MHz", " 12.5 MHz", " 12.5 MHz",  " 12.5 MHz", " 12.5 MHz", " 12.5 MHz", " 12.5 MHz", " 12.5 MHz"};
} // namespace

QString interpolationText(int code) {
    return QString::number(static_cast<long long>(code) + 1);
}

std::optional<QString> frequencyText(ze70::ElectronicsType type, std::uint16_t frequencyRegister) {
    const auto code = static_cast<std::size_t>(ze70::frequencyCodeOf(frequencyRegister));
    const std::string_view text =
        type == ze70::ElectronicsType::ZE70c ? kZE70cTexts[code] : kZE70xTexts[code];
    if (text.empty()) {
        return std::nullopt;
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace orvex::status
