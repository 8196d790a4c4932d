/*
 * Checks the two display texts derived from numeric codes: the interpolation factor, shown as the
 * code plus one, and the frequency, looked up by the low four bits of a code in a table that
 * depends on the electronics type. A code without a frequency yields an empty optional rather than
 * an empty string.
 */
#include "eval/status/interpolation_frequency.h"

#include <gtest/gtest.h>

namespace {

using ze70::ElectronicsType;

TEST(InterpolationText, ShowsN) {
    EXPECT_EQ(orvex::status::interpolationText(3), QStringLiteral("4"));
    EXPECT_EQ(orvex::status::interpolationText(1023), QStringLiteral("1024"));
    EXPECT_EQ(orvex::status::interpolationText(4095), QStringLiteral("4096"));
}

TEST(FrequencyText, EveryCodeOfBothTypes) {
    // Empty: the display keeps its text.
    const char* const ze70c[16] = {nullptr,    " 7.2 MHz", " 3.6 MHz", " 1.8 MHz", " 900 KHz", " 450 KHz",
                                   " 225 KHz", nullptr,    nullptr,    nullptr,    nullptr,    nullptr,
                                   nullptr,    nullptr,    nullptr,    nullptr};
    // Unlike the other type, this one has a text for all sixteen codes: 0, 7 and 9 to 15 share
    // 12.5 MHz. Comparison is exact, including the leading space and the mix of KHz and kHz.
    const char* const ze70x[16] = {" 12.5 MHz",  " 6.25 MHz", " 3.125 MHz", " 1.8 MHz",
                                   " 900 KHz",   " 450 kHz",  " 225 kHz",   " 12.5 MHz",
                                   " 4.167 MHz", " 12.5 MHz", " 12.5 MHz",  " 12.5 MHz",
                                   " 12.5 MHz",  " 12.5 MHz", " 12.5 MHz",  " 12.5 MHz"};
    for (std::uint16_t f = 0; f < 16; ++f) {
        const auto c = orvex::status::frequencyText(ElectronicsType::ZE70c, f);
        const auto x = orvex::status::frequencyText(ElectronicsType::ZE70x, f);
        // An empty optional compares unequal to any QString, so codes without a text need
        // has_value().
        if (ze70c[f] == nullptr) {
            EXPECT_FALSE(c.has_value()) << f;
        } else {
            EXPECT_EQ(c, QString::fromLatin1(ze70c[f])) << f;
        }
        EXPECT_EQ(x, QString::fromLatin1(ze70x[f])) << f;
    }
}

TEST(FrequencyText, OnlyTheLowFourBitsCount) {
    // 0xFFF4 reduces to code 4, 0x0010 to code 0, which has no text for this type, and 0x0018 to
    // code 8.
    EXPECT_EQ(orvex::status::frequencyText(ElectronicsType::ZE70c, 0xFFF4), QStringLiteral(" 900 KHz"));
    EXPECT_FALSE(orvex::status::frequencyText(ElectronicsType::ZE70c, 0x0010).has_value());
    EXPECT_EQ(orvex::status::frequencyText(ElectronicsType::ZE70x, 0x0018), QStringLiteral(" 4.167 MHz"));
}

} // namespace
