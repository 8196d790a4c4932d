/*
 * Tests how encoder type, unit type, grating and interpolation code become the size of one count
 * and its display text. ComputeUnitConversion() reads the settings, fills the UnitConversion and
 * also writes digits back into the settings, so the two objects travel as a pair and repeated
 * calls on one pair carry values over. The table suite has one row per unit. The KeptUnits fixture
 * starts from a valid state and checks what survives input that has no row. The last tests cover
 * the unit lists and ApplyFileUnits(), which changes the pair in demo mode and leaves it alone in
 * live mode.
 */
#include "core/unit_conversion.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace orvex::core;

namespace {

using orvex::core::MainSettings;
using orvex::core::UnitConversion;

// The code is one less than N, so the scale N / 4096 is (3 + 1) / 4096 here.
constexpr int kCodeX4 = 3; // interpolation code of N = 4

struct UnitCase {
    int encodertype;
    int unittype;
    // Serves three times: as the settings' units text, as the expected entry of unitNames() and as
    // the printed name of the row.
    const char* units;
    double unitsPerCount; // compared in single precision
    // The value expected in the settings after the call. It equals decimals except for counts,
    // which has 0 digits but one decimal in the resolution text.
    int digits;
    int decimals;
    int precision;
    const char* resolutionText;
};

std::ostream& operator<<(std::ostream& os, const UnitCase& c) {
    return os << c.units;
}

class UnitTable : public testing::TestWithParam<UnitCase> {};

// Pitch 20 um, grating of 10000 counts per revolution, N = 4.
TEST_P(UnitTable, ConversionAndResolutionText) {
    const UnitCase& c = GetParam();
    // The pitch and the selected CPR come from the MainSettings defaults, so changing those
    // defaults breaks the table.
    MainSettings s;
    s.encodertype = c.encodertype;
    s.unittype = c.unittype;
    s.units = QString::fromLatin1(c.units);
    UnitConversion u;
    orvex::core::ComputeUnitConversion(s, u, kCodeX4);
    // The comparison is exact: the result has to be the double value rounded to float, with no
    // further rounding error.
    EXPECT_EQ(u.unitsPerCount, static_cast<float>(c.unitsPerCount));
    EXPECT_EQ(s.digits, c.digits);
    EXPECT_EQ(u.resolutionDecimals, c.decimals);
    EXPECT_EQ(u.resolutionPrecision, c.precision);
    EXPECT_EQ(u.resolutionText, QString::fromLatin1(c.resolutionText));
    EXPECT_EQ(u.interpolationScale, 4.0f / 4096.0f);
    // value() gives an empty string for an index outside the list, so a row that is missing there
    // fails the comparison instead of stopping the program.
    EXPECT_EQ(orvex::core::unitNames(c.encodertype).value(c.unittype), QString::fromLatin1(c.units));
}

// Linear rows are pitch / N: 20 um / 4 = 5 um = 5000 nm. Rotary rows divide a full turn by the
// counts: 360 / 10000 = 0.036 deg. The text shows the float and not the exact value, hence
// 129.60001 for 129.6.
INSTANTIATE_TEST_SUITE_P(
    Table, UnitTable,
    testing::Values(UnitCase{0, 0, "nanometers", 5000.0, 2, 2, 9, " 5000.00 nanometers"},
                    UnitCase{0, 1, "microns", 5.0, 5, 5, 6, " 5.00000 microns"},
                    UnitCase{0, 2, "mm", 0.005, 8, 8, 9, " 0.00500000 mm"},
                    UnitCase{0, 3, "microinches", 196.8503937007874, 4, 4, 8, " 196.8504 microinches"},
                    UnitCase{0, 4, "mils", 0.1968503937007874, 7, 7, 9, " 0.1968504 mils"},
                    UnitCase{0, 5, "inches", 0.0001968503937007874, 10, 10, 11, " 0.0001968504 inches"},
                    UnitCase{1, 0, "microrads", 628.318530717958, 3, 3, 6, " 628.319 microrads"},
                    UnitCase{1, 1, "radians", 0.000628318530717958, 9, 9, 10, " 0.000628319 radians"},
                    UnitCase{1, 2, "arcsec", 129.6, 5, 5, 8, " 129.60001 arcsec"},
                    UnitCase{1, 3, "arcmin", 2.16, 6, 6, 8, " 2.160000 arcmin"},
                    UnitCase{1, 4, "deg", 0.036, 8, 8, 9, " 0.03600000 deg"},
                    UnitCase{2, 0, "counts", 1.0, 0, 1, 2, " 1.0 counts"}));

// Unit type 4 has no entry in the counts list, yet the result is still one unit per count. Code
// 1023 means N = 1024, so the scale is 1024 / 4096 = 0.25.
TEST(UnitConversion, CountsIgnoreTheUnitType) {
    MainSettings s;
    s.unittype = 4;
    UnitConversion u;
    orvex::core::ComputeUnitConversion(s, u, 1023);
    EXPECT_EQ(u.unitsPerCount, 1.0f);
    EXPECT_EQ(u.resolutionText, QStringLiteral(" 1.0 counts"));
    EXPECT_EQ(u.interpolationScale, 0.25f);
}

TEST(UnitConversion, InterpolationScaleIsNOver4096) {
    MainSettings s;
    UnitConversion u;
    // All four scales are powers of two, which a float holds exactly, so plain equality is enough.
    for (const auto& [code, scale] : {std::pair{0, 1.0f / 4096.0f}, std::pair{3, 1.0f / 1024.0f},
                                      std::pair{1023, 0.25f}, std::pair{4095, 1.0f}}) {
        orvex::core::ComputeUnitConversion(s, u, code);
        EXPECT_EQ(u.interpolationScale, scale) << code;
    }
}

// The counts per revolution are C = CPR x N / 4 in whole numbers, because the CPR values are given
// for N = 4.
TEST(UnitConversion, RotaryCountsPerRevolutionAreTruncated) {
    MainSettings s;
    s.encodertype = 1;
    s.unittype = 4; // deg
    s.units = QStringLiteral("deg");
    UnitConversion u;
    s.selectedCpr = 10000;
    orvex::core::ComputeUnitConversion(s, u, 0); // N = 1: C = 2500
    EXPECT_EQ(u.unitsPerCount, 0.144f);
    s.selectedCpr = 16385;
    orvex::core::ComputeUnitConversion(s, u, 0); // 16385 / 4 = 4096.25: C = 4096
    // 360 / 4096 is exactly 0.087890625. Keeping the fraction would give 360 / 4096.25, about
    // 0.087885.
    EXPECT_EQ(u.unitsPerCount, 0.087890625f);
    s.selectedCpr = 16384;
    orvex::core::ComputeUnitConversion(s, u, 4095); // C = 16384 * 1024
    EXPECT_EQ(u.unitsPerCount, static_cast<float>(360.0 / 16777216.0));
}

TEST(UnitConversion, LargeRotaryGratingDoesNotWrap) {
    MainSettings s;
    s.encodertype = 1;
    s.unittype = 4;
    // The product 2000000000 x 4096 is about 8.2e12 and needs more than 32 bits before it is
    // divided by 4.
    s.selectedCpr = 2000000000;
    UnitConversion u;
    orvex::core::ComputeUnitConversion(s, u, 4095); // C = 2048000000000
    EXPECT_EQ(u.unitsPerCount, static_cast<float>(360.0 / 2048000000000.0));
}

TEST(UnitConversion, LinearUsesPitchAndInterpolation) {
    MainSettings s;
    s.encodertype = 0;
    s.unittype = 1; // microns
    s.gratingpitch = 40.0f;
    UnitConversion u;
    orvex::core::ComputeUnitConversion(s, u, 4095);
    EXPECT_EQ(u.unitsPerCount, 40.0f / 4096.0f);
}

// Starting from degrees at N = 4, a change that the table has no row for keeps the unit values
// but still takes the new interpolation and units text.
class KeptUnits : public testing::Test {
protected:
    void SetUp() override {
        s.encodertype = 1;
        s.unittype = 4;
        s.units = QStringLiteral("deg");
        orvex::core::ComputeUnitConversion(s, u, kCodeX4);
        // The tests below compare with this starting value, so they stop here if the first call
        // did not produce it.
        ASSERT_EQ(u.unitsPerCount, 0.036f);
    }
    // Fits calls with code 1023 only, since it expects the new scale 0.25. The text is built again
    // from the kept 0.036 and the new units text.
    void expectDegreesKept(const char* newUnits) const {
        EXPECT_EQ(u.unitsPerCount, 0.036f);
        EXPECT_EQ(s.digits, 8);
        EXPECT_EQ(u.resolutionDecimals, 8);
        EXPECT_EQ(u.resolutionPrecision, 9);
        EXPECT_EQ(u.interpolationScale, 0.25f);
        EXPECT_EQ(u.resolutionText, QStringLiteral(" 0.03600000 ") + QString::fromLatin1(newUnits));
    }
    MainSettings s;
    UnitConversion u;
};

TEST_F(KeptUnits, UnitTypeOutsideItsList) {
    // The rotary list ends with deg at index 4, so 5 is the first index past it; -1 below tests
    // the other end with the linear list.
    s.unittype = 5;
    s.units = QStringLiteral("x");
    orvex::core::ComputeUnitConversion(s, u, 1023);
    expectDegreesKept("x");
    s.encodertype = 0;
    s.unittype = -1;
    orvex::core::ComputeUnitConversion(s, u, 1023);
    expectDegreesKept("x");
}

TEST_F(KeptUnits, UnknownEncoderType) {
    s.encodertype = 3;
    orvex::core::ComputeUnitConversion(s, u, 1023);
    expectDegreesKept("deg");
}

TEST_F(KeptUnits, RotaryGratingWithoutCounts) {
    // Zero counts per revolution would mean dividing the full turn by zero, so the previous size
    // of a count stays.
    s.selectedCpr = 0;
    orvex::core::ComputeUnitConversion(s, u, 1023);
    expectDegreesKept("deg");
    s.selectedCpr = 3; // 3 x 1 / 4 = 0 counts per revolution at N = 1
    orvex::core::ComputeUnitConversion(s, u, 0);
    // Checked without the helper, because code 0 sets the scale to 1 / 4096 and not to 0.25.
    EXPECT_EQ(u.unitsPerCount, 0.036f);
    EXPECT_EQ(u.interpolationScale, 1.0f / 4096.0f);
}

TEST_F(KeptUnits, CodeTheRegisterCannotHoldChangesNothing) {
    const UnitConversion before = u;
    for (const int code : {-1, 4096}) {
        // Unit type 0 is a valid rotary unit, so the result would change if the code were
        // accepted. Valid codes are 0 to 4095; outside them even the scale and the text stay,
        // unlike in the tests above.
        s.unittype = 0;
        orvex::core::ComputeUnitConversion(s, u, code);
        EXPECT_EQ(u, before) << code;
        EXPECT_EQ(s.digits, 8);
    }
}

// The position in a list is the unit type, so the order matters as much as the names. An unknown
// encoder type gives an empty list.
TEST(UnitNames, PerEncoderType) {
    EXPECT_EQ(orvex::core::unitNames(0),
              (QStringList{"nanometers", "microns", "mm", "microinches", "mils", "inches"}));
    EXPECT_EQ(orvex::core::unitNames(1), (QStringList{"microrads", "radians", "arcsec", "arcmin", "deg"}));
    EXPECT_EQ(orvex::core::unitNames(2), QStringList{"counts"});
    EXPECT_TRUE(orvex::core::unitNames(3).isEmpty());
    EXPECT_TRUE(orvex::core::unitNames(-1).isEmpty());
}

TEST(ApplyFileUnits, DemoModeTakesTheFilesUnits) {
    MainSettings s;
    UnitConversion u;
    orvex::core::ComputeUnitConversion(s, u, kCodeX4);
    EXPECT_TRUE(orvex::core::ApplyFileUnits(s, u, true, QStringLiteral("mm"), 0.005f, 0.25f));
    EXPECT_EQ(s.units, QStringLiteral("mm"));
    EXPECT_EQ(u.unitsPerCount, 0.005f);
    EXPECT_EQ(u.interpolationScale, 0.25f);
    // The table row for mm gives 8 digits for the same 0.005, so this 5 does not come from the
    // table.
    EXPECT_EQ(s.digits, 5);
}

TEST(ApplyFileUnits, LiveModeKeepsTheLiveSettings) {
    MainSettings s;
    UnitConversion u;
    orvex::core::ComputeUnitConversion(s, u, kCodeX4);
    // Copied after the first call, which has already filled both objects; comparing whole structs
    // then catches a change in any field they compare.
    const MainSettings settingsBefore = s;
    const UnitConversion conversionBefore = u;
    EXPECT_FALSE(orvex::core::ApplyFileUnits(s, u, false, QStringLiteral("mm"), 0.005f, 0.25f));
    EXPECT_EQ(s, settingsBefore);
    EXPECT_EQ(u, conversionBefore);
}

} // namespace
