// Limits as key = value lines: written limits read back exactly; a line that cannot be used is
// reported with its number and leaves the limits it would have changed as they were.
#include "eval/alignment/limits_text.h"

#include <gtest/gtest.h>

namespace orvex::alignment {
namespace {

bool sameBand(const Band& a, const Band& b) {
    return a.passLow == b.passLow && a.passHigh == b.passHigh && a.warnLow == b.warnLow &&
           a.warnHigh == b.warnHigh;
}

bool sameLimits(const Limits& a, const Limits& b) {
    for (const Quantity q : kQuantities) {
        if (!sameBand(bandOf(a, q), bandOf(b, q))) {
            return false;
        }
    }
    return true;
}

TEST(LimitsText, WrittenLimitsReadBackExactly) {
    Limits custom = defaultLimits();
    custom.phaseError = {-1.0 / 3.0, 0.1, -7.25, 0.1 + 1e-3};
    custom.offset = {-0.5, 0.5, -1.0, 1.0};
    for (const Limits& limits : {defaultLimits(), custom}) {
        const std::string text = limitsToText(limits);
        const LimitsParse parse = limitsFromText(text, Limits{});
        EXPECT_TRUE(parse.errors.empty()) << text;
        EXPECT_TRUE(sameLimits(parse.limits, limits)) << text;
    }
}

TEST(LimitsText, LinesAsWritten) {
    Limits limits = defaultLimits();
    limits.phaseError = {-2.0, 2.0, -5.0, 5.0};
    const std::string text = limitsToText(limits);
    EXPECT_NE(text.find("phase_error.pass = -2 2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("phase_error.warn = -5 5\n"), std::string::npos) << text;
    for (const char* key : {"amplitude.", "amplitude_ratio.", "offset.", "radius_min.", "radius_max.",
                            "signal_min.", "signal_max."}) {
        EXPECT_NE(text.find(std::string(key) + "pass = "), std::string::npos) << key;
        EXPECT_NE(text.find(std::string(key) + "warn = "), std::string::npos) << key;
    }
}

TEST(LimitsText, CommentsBlanksAndSpacesAreAllowed) {
    const LimitsParse parse =
        limitsFromText("# my scale\n\n  offset.pass=-0.75   0.75  # tight\r\n\toffset.warn = -2 2\n");
    EXPECT_TRUE(parse.errors.empty());
    EXPECT_TRUE(sameBand(parse.limits.offset, {-0.75, 0.75, -2.0, 2.0}));
    EXPECT_TRUE(sameBand(parse.limits.phaseError, defaultLimits().phaseError)); // not in the text
}

struct BadLine {
    const char* name;
    const char* text;
    const char* error;
};

class UnusableLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(UnusableLines, AreReportedAndChangeNothing) {
    const std::string text = std::string("phase_error.pass = -1 1\n") + GetParam().text + "\n";
    const LimitsParse parse = limitsFromText(text);
    ASSERT_EQ(parse.errors.size(), 1u);
    EXPECT_EQ(parse.errors[0], GetParam().error);
    Limits expected = defaultLimits();
    expected.phaseError.passLow = -1.0;
    expected.phaseError.passHigh = 1.0;
    EXPECT_TRUE(sameLimits(parse.limits, expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnusableLines,
    ::testing::Values(
        BadLine{"NoEquals", "offset.pass -1 1", "line 2: expected key = low high"},
        BadLine{"UnknownKind", "gap.pass = 1 2", "line 2: unknown key \"gap.pass\""},
        BadLine{"UnknownBand", "offset.fail = 1 2", "line 2: unknown key \"offset.fail\""},
        BadLine{"NoBand", "offset = 1 2", "line 2: unknown key \"offset\""},
        BadLine{"OneNumber", "offset.pass = 1", "line 2: expected two numbers after \"offset.pass =\""},
        BadLine{"ThreeNumbers", "offset.pass = 1 2 3",
                "line 2: expected two numbers after \"offset.pass =\""},
        BadLine{"NotANumber", "offset.warn = -1 one", "line 2: expected two numbers after \"offset.warn =\""},
        BadLine{"LowAboveHigh", "offset.warn = 3 -3",
                "line 2: the low limit of \"offset.warn\" is above its high limit"},
        BadLine{"PassWiderThanWarn", "amplitude.pass = 10 90",
                "\"amplitude\": the warn limits must hold the pass limits"}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace orvex::alignment
