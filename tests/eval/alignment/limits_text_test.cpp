// Limits as key = value lines: written limits read back exactly; a line that cannot be used is
// reported with its number and leaves the limits it would have changed as they were.
#include "eval/alignment/limits_text.h"

#include <gtest/gtest.h>

namespace orvex::alignment {
namespace {

// Compares with == and no tolerance, so a limit that loses its last digit on the way through the
// text counts as different. That is what lets the tests below claim an exact read-back.
bool sameBand(const Band& a, const Band& b) {
    return a.passLow == b.passLow && a.passHigh == b.passHigh && a.warnLow == b.warnLow &&
           a.warnHigh == b.warnHigh;
}

// Reaches the bands through bandOf over the two key lists, so a band belongs to this comparison
// once its quantity or whole limit stands in kQuantities or kWholeLimits.
bool sameLimits(const Limits& a, const Limits& b) {
    for (const Quantity q : kQuantities) {
        if (!sameBand(bandOf(a, q), bandOf(b, q))) {
            return false;
        }
    }
    for (const WholeLimit w : kWholeLimits) {
        if (!sameBand(bandOf(a, w), bandOf(b, w))) {
            return false;
        }
    }
    return true;
}

TEST(LimitsText, WrittenLimitsReadBackExactly) {
    Limits custom = defaultLimits();
    // The order is pass low, pass high, warn low, warn high. A third has no finite decimal form,
    // and 0.1 + 1e-3 carries a rounding of its own, so a writer that printed too few digits would
    // fail here.
    custom.phaseError = {-1.0 / 3.0, 0.1, -7.25, 0.1 + 1e-3};
    custom.offset = {-0.5, 0.5, -1.0, 1.0};
    custom.lineErrors = {0.0, 0.01, 0.0, 0.5};
    // Bands open at the top: kNoLimit needs a written form that the parser turns back into the
    // same value.
    custom.travelPeriods = {50.0, kNoLimit, 20.0, kNoLimit};
    for (const Limits& limits : {defaultLimits(), custom}) {
        const std::string text = limitsToText(limits);
        // The second argument is the base for limits the text does not mention. An empty Limits
        // instead of the defaults means a band the writer left out is not quietly filled in from
        // the defaults.
        const LimitsParse parse = limitsFromText(text, Limits{});
        EXPECT_TRUE(parse.errors.empty()) << text;
        EXPECT_TRUE(sameLimits(parse.limits, limits)) << text;
    }
}

TEST(LimitsText, LinesAsWritten) {
    Limits limits = defaultLimits();
    limits.phaseError = {-2.0, 2.0, -5.0, 5.0};
    const std::string text = limitsToText(limits);
    // The newline in the pattern pins the end of the line as well: whole numbers are written bare,
    // so "2.0" or a trailing space would not match.
    EXPECT_NE(text.find("phase_error.pass = -2 2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("phase_error.warn = -5 5\n"), std::string::npos) << text;
    for (const char* key : {"amplitude.", "amplitude_ratio.", "offset.", "radius_min.", "radius_max.",
                            "signal_min.", "signal_max.", "line_errors.", "dropouts_red.", "dropouts_yellow.",
                            "records_received.", "figure_periods.", "travel_periods."}) {
        EXPECT_NE(text.find(std::string(key) + "pass = "), std::string::npos) << key;
        EXPECT_NE(text.find(std::string(key) + "warn = "), std::string::npos) << key;
    }
}

TEST(LimitsText, CommentsBlanksAndSpacesAreAllowed) {
    // The second entry has leading spaces, no space around the equals sign, several between the
    // numbers, a trailing comment and a CRLF ending; the third starts with a tab.
    const LimitsParse parse =
        limitsFromText("# my scale\n\n  offset.pass=-0.75   0.75  # tight\r\n\toffset.warn = -2 2\n");
    EXPECT_TRUE(parse.errors.empty());
    EXPECT_TRUE(sameBand(parse.limits.offset, {-0.75, 0.75, -2.0, 2.0}));
    EXPECT_TRUE(sameBand(parse.limits.phaseError, defaultLimits().phaseError)); // not in the text
}

// A profile written before the whole-measurement limits existed loads without a complaint and leaves
// them at their defaults; a profile may set them like any other band.
TEST(LimitsText, ProfilesWithoutTheWholeMeasurementKeysStillLoad) {
    const Limits defaults = defaultLimits();
    std::string older;
    // Listed by hand rather than taken from kQuantities, because the list stands for a fixed older
    // set of keys. Amplitude and offset appear once each, through their X quantity.
    for (const Quantity q :
         {Quantity::AmplitudeX, Quantity::AmplitudeRatio, Quantity::OffsetX, Quantity::PhaseError,
          Quantity::RadiusMin, Quantity::RadiusMax, Quantity::SignalMin, Quantity::SignalMax}) {
        const Band& band = bandOf(defaults, q);
        // std::to_string prints six decimals, so a value may come back rounded. The checks below
        // therefore look at the errors and the whole-measurement bands, not at these quantities.
        older += std::string(limitKey(q)) + ".pass = " + std::to_string(band.passLow) + " " +
                 std::to_string(band.passHigh) + "\r\n";
        older += std::string(limitKey(q)) + ".warn = " + std::to_string(band.warnLow) + " " +
                 std::to_string(band.warnHigh) + "\r\n";
    }
    const LimitsParse parse = limitsFromText(older);
    EXPECT_TRUE(parse.errors.empty()) << (parse.errors.empty() ? "" : parse.errors.front());
    for (const WholeLimit w : kWholeLimits) {
        EXPECT_TRUE(sameBand(bandOf(parse.limits, w), bandOf(defaultLimits(), w))) << limitKey(w);
    }

    const LimitsParse set = limitsFromText("dropouts_red.pass = 0 2\ndropouts_red.warn = 0 5\n"
                                           "line_errors.warn = 0 3\n");
    EXPECT_TRUE(set.errors.empty());
    EXPECT_TRUE(sameBand(set.limits.redDropouts, {0.0, 2.0, 0.0, 5.0}));
    // The pass interval 0 to 0 is the default, since the text sets the warn line alone: either
    // half of a band can be given without the other.
    EXPECT_TRUE(sameBand(set.limits.lineErrors, {0.0, 0.0, 0.0, 3.0}));
    // A whole-measurement band whose warn interval does not hold its pass interval keeps its default.
    const LimitsParse bad = limitsFromText("travel_periods.pass = 1 5\ntravel_periods.warn = 2 5\n");
    // Pass 1 to 5 starts below warn 2 to 5, so the two do not nest. Each line is fine by itself,
    // hence one error for the pair, and both lines are dropped together.
    ASSERT_EQ(bad.errors.size(), 1u);
    EXPECT_TRUE(sameBand(bad.limits.travelPeriods, defaultLimits().travelPeriods));
}

// One row: name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores; text is the bad line; error is the whole message expected.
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

// The last row's message has no line number because it concerns a band's two intervals together:
// 10 to 90 is a valid line that the default amplitude warn interval does not hold.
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
