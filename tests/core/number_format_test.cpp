#include "core/number_format.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <random>

namespace {

using orvex::core::numfmt::fixed;
using orvex::core::numfmt::general;
using orvex::core::numfmt::number;
using orvex::core::numfmt::parseNumber;
using orvex::core::numfmt::thousands;

// A single-precision value as the double it widens to.
constexpr double single(float value) {
    return static_cast<double>(value);
}

struct FixedCase {
    double value;
    int precision;
    int decimals;
    const char* fixedText;
    const char* numberText;
};

std::ostream& operator<<(std::ostream& os, const FixedCase& c) {
    return os << "value " << c.value << " precision " << c.precision << " decimals " << c.decimals;
}

class FixedFormat : public testing::TestWithParam<FixedCase> {};

TEST_P(FixedFormat, WritesExactText) {
    const FixedCase& c = GetParam();
    EXPECT_EQ(fixed(c.value, c.precision, c.decimals), c.fixedText);
    EXPECT_EQ(number(c.value, c.precision, c.decimals), c.numberText);
}

// Single-precision values are given as floats: the texts are those of the float's exact value.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedFormat,
    testing::Values(
        // Fewer digits by precision or by decimals, whichever keeps fewer; padded with zeros.
        FixedCase{1234.5678, 5, 4, "1234.6000", "1,234.6000"},
        FixedCase{0.000123456, 5, 4, "0.0001", "0.0001"}, FixedCase{345.6789, 5, 3, "345.680", "345.680"},
        FixedCase{0.0001234, 5, 5, "0.00012", "0.00012"},
        FixedCase{single(0.0123f), 5, 5, "0.01230", "0.01230"}, FixedCase{0.00004, 5, 4, "0.0000", "0.0000"},
        FixedCase{0.00005, 5, 4, "0.0001", "0.0001"}, FixedCase{0.000001, 5, 4, "0.0000", "0.0000"},
        // Texts the settings, displays and data files rely on.
        FixedCase{1.0, 2, 1, "1.0", "1.0"}, FixedCase{5000.0, 9, 2, "5000.00", "5,000.00"},
        FixedCase{single(0.036f), 9, 8, "0.03600000", "0.03600000"},
        FixedCase{single(1.15f), 3, 3, "1.150", "1.150"}, FixedCase{12.34, 6, 1, "12.3", "12.3"},
        FixedCase{single(20.0f), 4, 2, "20.00", "20.00"},
        FixedCase{single(1234.5678f), 12, 8, "1234.56774902", "1,234.56774902"},
        FixedCase{single(-123456.789f), 12, 8, "-123456.78906300", "-123,456.78906300"},
        FixedCase{0.0, 5, 4, "0.0000", "0.0000"}, FixedCase{3.0, 5, 0, "3", "3"},
        // Rounding is half away from zero on the decimal expansion, not on the binary value.
        FixedCase{0.125, 15, 2, "0.13", "0.13"}, FixedCase{-0.125, 15, 2, "-0.13", "-0.13"},
        FixedCase{2.5, 15, 0, "3", "3"}, FixedCase{-2.5, 15, 0, "-3", "-3"},
        FixedCase{12.35, 6, 1, "12.3", "12.3"}, // 12.35 is 12.3499999... in binary
        FixedCase{0.0049999, 15, 2, "0.00", "0.00"}, FixedCase{-0.005, 15, 2, "-0.01", "-0.01"},
        // Rounding that carries into a new place in front.
        FixedCase{9.99996, 5, 4, "10.0000", "10.0000"}, FixedCase{999.9996, 18, 3, "1000.000", "1,000.000"},
        FixedCase{0.99999, 4, 4, "1.0000", "1.0000"},
        // No minus sign on zero.
        FixedCase{-0.0, 15, 2, "0.00", "0.00"}, FixedCase{-0.001, 15, 2, "0.00", "0.00"},
        FixedCase{-0.00004, 5, 4, "0.0000", "0.0000"},
        // More digits before the point than the precision: general scientific notation.
        FixedCase{1.2345e10, 5, 4, "1.2345E10", "1.2345E10"},
        FixedCase{123456.0, 5, 2, "1.2346E5", "1.2346E5"}, FixedCase{99999.5, 5, 4, "1E5", "1E5"},
        FixedCase{-1e10, 5, 4, "-1E10", "-1E10"}, FixedCase{123456789.0, 8, 0, "1.2345679E8", "1.2345679E8"},
        FixedCase{99999.4, 5, 0, "99999", "99,999"},
        // Precision and decimals are limited to 18 digits of the value's decimal expansion.
        FixedCase{1234567.5, 20, 2, "1234567.50", "1,234,567.50"},
        FixedCase{0.1, 20, 18, "0.100000000000000006", "0.100000000000000006"},
        FixedCase{0.1, 15, 25, "0.100000000000000000", "0.100000000000000000"},
        FixedCase{1e17, 18, 0, "100000000000000000", "100,000,000,000,000,000"},
        FixedCase{1e18, 18, 0, "1E18", "1E18"}, FixedCase{1e19, 20, 1, "1E19", "1E19"},
        FixedCase{-1234.5, 18, 0, "-1235", "-1,235"}, FixedCase{123.0, 0, 2, "1E2", "1E2"},
        FixedCase{1.5, 5, -3, "2", "2"},
        // Values the platform writes in words.
        FixedCase{std::numeric_limits<double>::infinity(), 5, 4, "INF", "INF"},
        FixedCase{-std::numeric_limits<double>::infinity(), 5, 4, "-INF", "-INF"},
        FixedCase{std::numeric_limits<double>::quiet_NaN(), 5, 4, "NAN", "NAN"}));

struct GeneralCase {
    double value;
    int precision;
    int exponentDigits;
    const char* text;
};

std::ostream& operator<<(std::ostream& os, const GeneralCase& c) {
    return os << "value " << c.value << " precision " << c.precision << " exponent digits "
              << c.exponentDigits;
}

class GeneralFormat : public testing::TestWithParam<GeneralCase> {};

TEST_P(GeneralFormat, WritesExactText) {
    const GeneralCase& c = GetParam();
    EXPECT_EQ(general(c.value, c.precision, c.exponentDigits), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GeneralFormat,
    testing::Values(
        // Settings file values and header numbers.
        GeneralCase{single(8.0f), 15, 0, "8"}, GeneralCase{single(20.0f), 6, 0, "20"},
        GeneralCase{single(12.7f), 6, 0, "12.7"}, GeneralCase{single(2.3f), 15, 0, "2.29999995231628"},
        GeneralCase{0.25, 15, 0, "0.25"}, GeneralCase{1.0 / 3.0, 15, 0, "0.333333333333333"},
        GeneralCase{single(0.00024414062f), 15, 0, "0.000244140625"},
        GeneralCase{1234567890.123456789, 15, 0, "1234567890.12346"},
        // Axis labels, precision 7.
        GeneralCase{0.975, 7, 0, "0.975"}, GeneralCase{1.0, 7, 0, "1"}, GeneralCase{-1.05, 7, 0, "-1.05"},
        GeneralCase{1234567.0, 7, 0, "1234567"}, GeneralCase{12345678.0, 7, 0, "1.234568E7"},
        GeneralCase{9999999.5, 7, 0, "1E7"}, GeneralCase{100.0, 2, 0, "1E2"},
        // Scientific notation: sign only when negative, exponent digits as few as needed.
        GeneralCase{1234567890123456.123, 15, 0, "1.23456789012346E15"}, GeneralCase{1e100, 15, 0, "1E100"},
        GeneralCase{1.5e20, 15, 0, "1.5E20"}, GeneralCase{-1.5e20, 15, 0, "-1.5E20"},
        GeneralCase{0.000001234, 15, 0, "1.234E-6"}, GeneralCase{1.5e20, 15, 4, "1.5E0020"},
        GeneralCase{1.5e-6, 5, 2, "1.5E-06"}, GeneralCase{1.5e-6, 5, 9, "1.5E-0006"},
        // Plain notation down to 0.00001, after rounding.
        GeneralCase{0.00001, 15, 0, "0.00001"}, GeneralCase{0.0000099999999, 5, 0, "0.00001"},
        GeneralCase{0.0000099, 5, 0, "9.9E-6"}, GeneralCase{0.0001, 7, 0, "0.0001"},
        // Half away from zero; no trailing zeros; no minus sign on zero.
        GeneralCase{0.125, 2, 0, "0.13"}, GeneralCase{-0.125, 2, 0, "-0.13"}, GeneralCase{2.5, 1, 0, "3"},
        GeneralCase{1.10, 15, 0, "1.1"}, GeneralCase{0.0, 7, 0, "0"}, GeneralCase{-0.0, 7, 0, "0"},
        GeneralCase{0.1, 18, 0, "0.100000000000000006"}, GeneralCase{0.1, 30, 0, "0.100000000000000006"},
        GeneralCase{std::numeric_limits<double>::infinity(), 7, 0, "INF"},
        GeneralCase{std::numeric_limits<double>::quiet_NaN(), 7, 0, "NAN"}));

// Away from ties the fixed text is the correctly rounded value: it agrees with printf, which rounds
// the exact binary value.
TEST(FixedFormatProperties, AgreesWithCorrectRoundingAwayFromTies) {
    std::mt19937_64 gen(20240611);
    std::uniform_real_distribution<double> magnitude(-1e6, 1e6);
    for (int i = 0; i < 20000; ++i) {
        const double value = magnitude(gen);
        const int decimals = i % 7;
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
        ASSERT_EQ(fixed(value, 18, decimals), expected) << "value " << value;
    }
}

// Nine significant digits identify every single-precision value.
TEST(GeneralFormatProperties, NineDigitsGiveBackEverySinglePrecisionValue) {
    std::mt19937 gen(7);
    std::uniform_int_distribution<uint32_t> bits(0, 0x7f7fffffu); // positive finite floats
    for (int i = 0; i < 20000; ++i) {
        const uint32_t pattern = bits(gen);
        float value = 0.0f;
        static_assert(sizeof value == sizeof pattern);
        std::memcpy(&value, &pattern, sizeof value);
        const std::string text = general(static_cast<double>(value), 9);
        const auto back = parseNumber(text);
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_EQ(static_cast<float>(*back), value) << text;
    }
}

TEST(Thousands, GroupsByThreeDigits) {
    EXPECT_EQ(thousands(0), "0");
    EXPECT_EQ(thousands(999), "999");
    EXPECT_EQ(thousands(1000), "1,000");
    EXPECT_EQ(thousands(16384), "16,384");
    EXPECT_EQ(thousands(20000), "20,000");
    EXPECT_EQ(thousands(-1234567), "-1,234,567");
    EXPECT_EQ(thousands(-999), "-999");
    EXPECT_EQ(thousands(LLONG_MIN), "-9,223,372,036,854,775,808");
}

TEST(ParseNumber, ReadsDecimalTextsWithBlanksAround) {
    EXPECT_EQ(parseNumber("1.5"), 1.5);
    EXPECT_EQ(parseNumber(" \t1.5 \t"), 1.5);
    EXPECT_EQ(parseNumber("-2e3"), -2000.0);
    EXPECT_EQ(parseNumber("1.5E-6"), 1.5e-6);
    EXPECT_EQ(parseNumber("+4"), 4.0);
    EXPECT_EQ(parseNumber(".5"), 0.5);
    EXPECT_EQ(parseNumber("0.000244140625"), 0.000244140625);
    EXPECT_EQ(parseNumber("2.29999995231628"), 2.29999995231628);
}

TEST(ParseNumber, RejectsAnythingElse) {
    for (const char* text : {"", " ", "abc", "1.5x", "1,5", "inf", "-INF", "nan", "0x10", "1e999", "--1",
                             "+-1", "1 2", "e5", "."}) {
        EXPECT_FALSE(parseNumber(text).has_value()) << '"' << text << '"';
    }
}

} // namespace
