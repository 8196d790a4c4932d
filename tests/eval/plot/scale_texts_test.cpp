// The texts of the axis labels and the time: the number formats and the unit conversion.
#include "eval/plot/scale_texts.h"

#include <gtest/gtest.h>

using namespace orvex::plot;

namespace orvex {
namespace {

// The texts go from the highest value to the lowest, so index 0 is the maximum and index 4 the
// minimum.
ScaleTexts texts(const char* one, const char* two, const char* three, const char* four, const char* five) {
    return {QString::fromLatin1(one), QString::fromLatin1(two), QString::fromLatin1(three),
            QString::fromLatin1(four), QString::fromLatin1(five)};
}

TEST(ScaleTextsTest, ElapsedTimeHasOneDecimal) {
    EXPECT_EQ(elapsedTimeText(0.0f), QStringLiteral("0.0"));
    EXPECT_EQ(elapsedTimeText(12.34f), QStringLiteral("12.3"));
    // Rounding may carry into a sixth digit before the point; the time stays in plain notation,
    // unlike the velocity axis.
    EXPECT_EQ(elapsedTimeText(99999.96f), QStringLiteral("100000.0"));
}

TEST(ScaleTextsTest, PositionScaleInGeneralFormat) {
    // The general format drops trailing zeros, so 1.050 reads 1.05 and 1.000 reads 1.
    EXPECT_EQ(positionScaleTexts(950.0f, 1050.0f, UnitScale{1.0f, 0.001f}),
              texts("1.05", "1.025", "1", "0.975", "0.95"));
    // Counts, interpolation 4096.
    EXPECT_EQ(positionScaleTexts(-1.0f, 1.0f, UnitScale{1.0f, 1.0f}), texts("1", "0.5", "0", "-0.5", "-1"));
}

TEST(ScaleTextsTest, PositionScaleUsesWholeInterpolatedCounts) {
    // Interpolation 16: 4096 / 16 counts at full interpolation make one output count.
    EXPECT_EQ(positionScaleTexts(0.0f, 1000.0f, UnitScale{16.0f / 4096.0f, 1.0f}),
              texts("3", "2.25", "1.5", "0.75", "0"));
}

TEST(ScaleTextsTest, TimeScaleHasOneDecimal) {
    EXPECT_EQ(timeScaleTexts(20.0f, 30.0f), texts("30.0", "27.5", "25.0", "22.5", "20.0"));
}

TEST(ScaleTextsTest, PositionAxisHasThreeDecimals) {
    // The same range as in the general format test, here with the zeros kept.
    EXPECT_EQ(positionAxisTexts(950, 1050, UnitScale{1.0f, 0.001f}),
              texts("1.050", "1.025", "1.000", "0.975", "0.950"));
    EXPECT_EQ(positionAxisTexts(-1, 1, UnitScale{1.0f, 1.0f}),
              texts("1.000", "0.500", "0.000", "-0.500", "-1.000"));
}

TEST(ScaleTextsTest, VelocityAxisHasTwoDecimalsAndSwitchesToScientificBeyondFourDigits) {
    EXPECT_EQ(velocityAxisTexts(-100.0f, 100.0f, UnitScale{1.0f, 0.001f}),
              texts("0.10", "0.05", "0.00", "-0.05", "-0.10"));
    const ScaleTexts wide = velocityAxisTexts(0.0f, 123456.0f, UnitScale{1.0f, 1.0f});
    // The notation is chosen for each value by itself: zero stays plain next to a maximum in
    // scientific form.
    EXPECT_EQ(wide[4], QStringLiteral("0.00"));
    EXPECT_EQ(wide[0], QStringLiteral("1.235E5"));
}

} // namespace
} // namespace orvex
