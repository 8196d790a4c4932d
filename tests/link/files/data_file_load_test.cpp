/*
 * Checks how data files are read, from text in memory and from disk, and that saved files load
 * again. Texts go through parseDataFile into four rings filled beforehand with random samples, so
 * a field that a load left alone or wrongly touched shows. Accepted texts are checked for samples,
 * units and ring state, refused ones for their reason and for rings unchanged byte by byte, and
 * cut ones for their complete rows and a warning. The round trips save one set of rings into a
 * temporary directory and load it into a second set.
 */
#include "core/main_settings.h"
#include "core/number_format.h"
#include "core/unit_conversion.h"
#include "data_file_fixture.h"
#include "link/files/data_file_format.h"
#include "link/files/data_files.h"
#include "support/fifo_deadline.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <sys/stat.h>
#include <utility>

using namespace orvex::core;
using namespace orvex::link;

namespace orvex::files {
namespace {

using test::fillDistinct;
using test::makeRings;
using test::Rings;
using test::snapshot;
using test::TempDir;

namespace fs = std::filesystem;

constexpr const char* kManHeader = "ze701.1setupandstatus\r\nPosUnits=microns\r\nPositionResMult=0.005\r\n"
                                   "PositionInterpMult=0.25\r\nPos\txAD\tyAD\tStatus\tTime\r\n";
constexpr const char* kLisHeader = "ze701.1encodersignal\r\nxAD\tyAD\tMag\tAngle\tTime\r\n";
constexpr const char* kStrHeader = "ze701.1signalstrength\r\nPosUnits=mm\r\nPositionResMult=0.000005\r\n"
                                   "PositionInterpMult=1\r\nPos\txAD\tyAD\tTime\r\n";
constexpr const char* kPosHeader = "ze701.1positionvelocity\r\nPosUnits=deg\r\nPositionResMult=0.036\r\n"
                                   "PositionInterpMult=0.5\r\nPos\t\t\tVel\t\t\tTime\r\n";

class DataFileLoad : public testing::Test {
protected:
    // The rings start full of random samples in a wrapped state, so anything a load fails to set
    // shows up in the checks.
    DataFileLoad() { fillDistinct(*rings, 7); }

    LoadResult parse(const std::string& text) { return parseDataFile(text, rings->refs()); }

    std::unique_ptr<Rings> rings = makeRings();
};

TEST_F(DataFileLoad, SignalStrengthRowsFillSlotsFromZeroAndSetTheState) {
    const auto before = rings->setupStatus.position;
    const LoadResult result = parse(std::string(kStrHeader) + "10\t65520\t16\t0.25000\r\n"
                                                              "-20\t0\t65535\t0.10000\r\n"
                                                              "1073741823\t1\t2\t1.2346E5\r\n");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.kind, static_cast<int>(DataSet::SignalStrength));
    EXPECT_EQ(result.count, 3);
    EXPECT_TRUE(result.hasUnits);
    EXPECT_EQ(result.units, "mm");
    // Compared exactly, not within a tolerance: the text has to become the nearest float.
    EXPECT_EQ(result.unitsPerCount, 0.000005f);
    EXPECT_EQ(result.interpolationScale, 1.0f);
    EXPECT_TRUE(result.error.empty());
    EXPECT_TRUE(result.warning.empty());

    const auto& r = rings->signalStrength;
    EXPECT_EQ(r.position[0], 10);
    EXPECT_EQ(r.xAD[0], 65520u);
    EXPECT_EQ(r.yAD[0], 16u);
    EXPECT_EQ(r.interval[0], 0.25f);
    EXPECT_EQ(r.position[1], -20);
    EXPECT_EQ(r.yAD[1], 65535u);
    EXPECT_EQ(r.interval[1], 0.1f);
    EXPECT_EQ(r.position[2], 1073741823);
    EXPECT_EQ(r.interval[2], 123460.0f);

    // Three rows after a state that said full: the write index stands behind the last row, the
    // ring counts as not full, and the replay starts at slot 0 with all three rows ahead.
    EXPECT_EQ(r.state.writeIndex, 3);
    EXPECT_FALSE(r.state.ringFull);
    EXPECT_TRUE(r.state.loadedFromFile);
    EXPECT_EQ(r.state.replayTime, 0.0f);
    EXPECT_EQ(r.state.backLimit, 3);
    EXPECT_EQ(r.state.backCount, 3);
    EXPECT_EQ(r.state.replayIndex, 0);
    // Added up in float and in row order, as the total is compared exactly and float sums depend
    // on the order.
    float sum = 0.0f;
    sum += 0.25f;
    sum += 0.1f;
    sum += 123460.0f;
    EXPECT_EQ(r.state.totalTime, sum);
    // The other rings are not touched.
    EXPECT_EQ(rings->setupStatus.position, before);
    EXPECT_FALSE(rings->setupStatus.state.loadedFromFile);
    EXPECT_FALSE(rings->encoderSignal.state.loadedFromFile);
    EXPECT_FALSE(rings->positionVelocity.state.loadedFromFile);
}

TEST_F(DataFileLoad, EncoderSignalCarriesNoUnits) {
    const LoadResult result = parse(std::string(kLisHeader) + "65520\t16\t1000\t4095\t0.00100\r\n");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.kind, static_cast<int>(DataSet::EncoderSignal));
    EXPECT_FALSE(result.hasUnits);
    EXPECT_EQ(result.count, 1);
    EXPECT_EQ(rings->encoderSignal.xAD[0], 65520); // the raw value of a sample of -1
    EXPECT_EQ(rings->encoderSignal.angle[0], 4095);
    EXPECT_EQ(rings->encoderSignal.interval[0], 0.001f);
}

TEST_F(DataFileLoad, PositionVelocityRowsWithTheirTabRuns) {
    // A run of tabs is one separator, whatever its length: three after the first position, two
    // after the second, and no empty fields in between.
    const LoadResult result =
        parse(std::string(kPosHeader) +
              "12345\t\t\t1234.56774902\t\t0.01000\r\n-123456\t\t-0.50000000\t\t1.00000\r\n");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.units, "deg");
    EXPECT_EQ(result.unitsPerCount, 0.036f);
    EXPECT_EQ(result.interpolationScale, 0.5f);
    const auto& r = rings->positionVelocity;
    EXPECT_EQ(r.position[0], 12345);
    EXPECT_EQ(r.velocity[0], 1234.56774902f);
    EXPECT_EQ(r.position[1], -123456);
    EXPECT_EQ(r.velocity[1], -0.5f);
    EXPECT_EQ(r.state.totalTime, 0.01f + 1.0f);
}

TEST_F(DataFileLoad, HeaderPrefixesAreNotCompared) {
    // The fillers are as long as PosUnits=, PositionResMult= and PositionInterpMult=, that is 9,
    // 16 and 19 characters. The values are found by their place in the line, and a blank before
    // the number does no harm.
    const LoadResult result = parse("ze701.1setupandstatus\r\nXXXXXXXXXnanometers\r\nYYYYYYYYYYYYYYYY 2.5\r\n"
                                    "ZZZZZZZZZZZZZZZZZZZ1E-3\r\nanything\r\n");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.units, "nanometers");
    EXPECT_EQ(result.unitsPerCount, 2.5f);
    EXPECT_EQ(result.interpolationScale, 0.001f);
}

TEST_F(DataFileLoad, EmptyRowsSectionLoadsNoSamples) {
    const LoadResult result = parse(kManHeader);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.count, 0);
    // A file without rows is still a load: the old samples no longer count, and the state says
    // loaded with nothing to replay.
    EXPECT_EQ(rings->setupStatus.state.writeIndex, 0);
    EXPECT_EQ(rings->setupStatus.state.backLimit, 0);
    EXPECT_EQ(rings->setupStatus.state.totalTime, 0.0f);
    EXPECT_TRUE(rings->setupStatus.state.loadedFromFile);

    // Only a type line: the missing column line is not needed either.
    const LoadResult bare = parse("ze701.1encodersignal\r\n");
    ASSERT_TRUE(bare.ok) << bare.error;
    EXPECT_EQ(bare.count, 0);
}

TEST_F(DataFileLoad, AcceptsBlanksLineFeedsAndEmptyLinesBetweenRows) {
    // Lines end in a bare line feed, fields are separated by blanks or tabs, and the last row has
    // no line end. The empty line and the one with only a tab are passed over, so the line that
    // begins with 5 becomes row 1.
    const LoadResult result =
        parse("ze701.1setupandstatus\nPosUnits=mm\nPositionResMult=1\nPositionInterpMult=1\n"
              "Pos\n  1   2\t3 4  0.5  \n\n\t\n5 6 7 8 0.25");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.count, 2);
    EXPECT_EQ(rings->setupStatus.position[1], 5);
    EXPECT_EQ(rings->setupStatus.status[1], 8u);
    EXPECT_EQ(rings->setupStatus.interval[1], 0.25f);
}

struct OlderTypeCase {
    const char* typeLine;
    DataSet kind;
    const char* rest;
};

// googletest prints the parameter with this in place of its raw bytes.
std::ostream& operator<<(std::ostream& os, const OlderTypeCase& c) {
    return os << c.typeLine;
}

class OlderTypeLines : public DataFileLoad, public testing::WithParamInterface<OlderTypeCase> {};

TEST_P(OlderTypeLines, LoadLikeTheCurrentOnes) {
    const LoadResult result = parse(std::string(GetParam().typeLine) + "\r\n" + GetParam().rest);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.kind, static_cast<int>(GetParam().kind));
    EXPECT_EQ(result.count, 1);
}

// The column line may be cut to a single word, since its contents are not compared; the rows carry
// 5, 5, 4 and 3 fields.
INSTANTIATE_TEST_SUITE_P(
    Kinds, OlderTypeLines,
    testing::Values(
        OlderTypeCase{
            "ze70setupandstatus", DataSet::SetupStatus,
            "PosUnits=mm\r\nPositionResMult=1\r\nPositionInterpMult=1\r\nPos\r\n1\t2\t3\t4\t0.1\r\n"},
        OlderTypeCase{"ze70encodersignal", DataSet::EncoderSignal, "xAD\r\n1\t2\t3\t4\t0.1\r\n"},
        OlderTypeCase{"ze70signalstrength", DataSet::SignalStrength,
                      "PosUnits=mm\r\nPositionResMult=1\r\nPositionInterpMult=1\r\nPos\r\n1\t2\t3\t0.1\r\n"},
        OlderTypeCase{"ze70positionvelocity", DataSet::PositionVelocity,
                      "PosUnits=mm\r\nPositionResMult=1\r\nPositionInterpMult=1\r\nPos\r\n1\t2.5\t0.1\r\n"}));

struct RejectCase {
    // Also the name of the test, so it is unique and has only letters and digits.
    const char* name;
    std::string text;
    // A file whose type line was recognised keeps its kind even when a later line is refused.
    int kind;          // -1: not recognised as a data file
    const char* error; // how the reason begins: the line and what on it is wrong
};

std::ostream& operator<<(std::ostream& os, const RejectCase& c) {
    return os << c.name;
}

class Rejected : public DataFileLoad, public testing::WithParamInterface<RejectCase> {};

// A failed load says where and why and leaves every ring and its state exactly as it was.
TEST_P(Rejected, SaysWhereAndLeavesEveryRingUnchanged) {
    // The rings hold random values at this point, so even a single slot written before the error
    // was found would show.
    const auto before = snapshot(*rings);
    const LoadResult result = parse(GetParam().text);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.kind, GetParam().kind);
    EXPECT_EQ(result.count, 0);
    EXPECT_TRUE(result.error.starts_with(GetParam().error)) << result.error;
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both byte vectors on a failure.
    EXPECT_TRUE(snapshot(*rings) == before) << "a ring was changed";
}

// As std::string, so that they can be joined with literals by +.
const std::string kMan = kManHeader;
const std::string kLis = kLisHeader;
const std::string kStr = kStrHeader;
const std::string kPos = kPosHeader;
const std::string kGoodManRows = "1\t2\t3\t4\t0.5\r\n5\t6\t7\t8\t0.25\r\n";
const std::string kGoodLisRow = "1\t2\t3\t4\t0.5\r\n";

std::string withUnits(const char* typeLine, const char* unitsPerCount, const char* interpolationScale) {
    return std::string(typeLine) + "\r\nPosUnits=mm\r\nPositionResMult=" + unitsPerCount +
           "\r\nPositionInterpMult=" + interpolationScale + "\r\nPos\r\n";
}

// Line numbers count from 1 with the header included. The overlong type line has 21 + 59 = 80
// characters. BinaryBytes gives its length, 7, because its first byte is a zero that would end a C
// string. 1e39 fits a double but not a float, whose largest value is about 3.4e38; 1e999 fits
// neither. A last row with too many fields, or with an unreadable field before its last one, is an
// error and not a cut: in the row of x, 2 and 3 the x is at fault, however short the row.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rejected,
    testing::Values(
        RejectCase{"EmptyFile", "", -1, "Not a data file"},
        RejectCase{"UnknownTypeLine", "ze701.1something\r\n", -1, "Not a data file"},
        RejectCase{"TypeLineWithTrailingBlank", "ze701.1setupandstatus \r\n" + kGoodManRows, -1,
                   "Not a data file"},
        RejectCase{"TypeLineInCapitals", "ZE701.1SETUPANDSTATUS\r\n", -1, "Not a data file"},
        RejectCase{"TypeLineOver79Characters", "ze701.1setupandstatus" + std::string(59, 'x') + "\r\n", -1,
                   "Not a data file"},
        RejectCase{"BinaryBytes", std::string("\0\xff\x01ze70", 7), -1, "Not a data file"},
        RejectCase{"TwoByteOrderMarks", "\xEF\xBB\xBF\xEF\xBB\xBF" + kMan, -1, "Not a data file"},
        // Header values.
        RejectCase{"UnitsPerCountNotANumber", withUnits("ze701.1setupandstatus", "abc", "1"), 0,
                   "Line 3: the units per count"},
        RejectCase{"InterpolationScaleEmpty", withUnits("ze701.1signalstrength", "1", ""), 2,
                   "Line 4: the interpolation scale"},
        RejectCase{"InterpolationScaleInfinite", withUnits("ze701.1signalstrength", "1", "1e999"), 2,
                   "Line 4: the interpolation scale"},
        RejectCase{"UnitsPerCountBeyondSinglePrecision", withUnits("ze701.1positionvelocity", "1e39", "1"), 3,
                   "Line 3: the units per count"},
        RejectCase{"UnitsPerCountInfinite", withUnits("ze701.1positionvelocity", "1e999", "1"), 3,
                   "Line 3: the units per count"},
        RejectCase{"UnitsPerCountNaN", withUnits("ze701.1setupandstatus", "nan", "1"), 0,
                   "Line 3: the units per count"},
        RejectCase{"InterpolationScaleAboveOne", withUnits("ze701.1positionvelocity", "1", "1e38"), 3,
                   "Line 4: the interpolation scale"},
        RejectCase{"InterpolationScaleNegative", withUnits("ze701.1signalstrength", "1", "-0.25"), 2,
                   "Line 4: the interpolation scale"},
        RejectCase{"HeaderEndsEarly", "ze701.1positionvelocity\r\nPosUnits=mm\r\n", 3,
                   "Line 3: the units per count"},
        // Rows that are damaged, not cut off: also as the last row.
        RejectCase{"ShortRowInTheMiddle", kMan + "1\t2\t3\t4\r\n" + kGoodManRows, 0,
                   "Line 6: a row needs 5 fields, it has 4"},
        RejectCase{"ShortRowBeforeACompleteOne", kLis + kGoodLisRow + "1\t2\t3\r\n" + kGoodLisRow, 1,
                   "Line 4: a row needs 5 fields, it has 3"},
        RejectCase{"RowWithTooManyFields", kMan + "1\t2\t3\t4\t0.5\t6\r\n" + kGoodManRows, 0,
                   "Line 6: more than 5 fields"},
        RejectCase{"LastRowWithTooManyFields", kLis + kGoodLisRow + "1\t2\t3\t4\t0.5\t6", 1,
                   "Line 4: more than 5 fields"},
        RejectCase{"LastRowUnreadableBeforeItsLastField", kLis + kGoodLisRow + "x\t2\t3", 1, "Line 4: xAD"},
        RejectCase{"LastRowEndedButUnreadable", kLis + kGoodLisRow + "1\t2\t3\t4\tabc\r\n", 1,
                   "Line 4: Time"},
        RejectCase{"RawValueAbove16Bits", kMan + "1\t65536\t3\t4\t0.5\r\n", 0, "Line 6: xAD"},
        RejectCase{"NegativeStatus", kMan + "1\t2\t3\t-1\t0.5\r\n" + kGoodManRows, 0, "Line 6: Status"},
        RejectCase{"PositionWithAFraction", kMan + kGoodManRows + "1.5\t2\t3\t4\t0.5\r\n", 0, "Line 8: Pos"},
        RejectCase{"IntervalNotANumber", kMan + "1\t2\t3\t4\tabc\r\n", 0, "Line 6: Time"},
        RejectCase{"IntervalNaN", kMan + "1\t2\t3\t4\tnan\r\n", 0, "Line 6: Time"},
        RejectCase{"IntervalBeyondSinglePrecision", kMan + "1\t2\t3\t4\t1e39\r\n", 0, "Line 6: Time"},
        RejectCase{"EncoderValueAbove16Bits", kLis + "70000\t2\t3\t4\t0.5\r\n", 1, "Line 3: xAD"},
        RejectCase{"EncoderValueWithAFraction", kLis + "12.5\t2\t3\t4\t0.5\r\n", 1, "Line 3: xAD"},
        RejectCase{"CommaDecimalSeparator", kLis + "1\t2\t3\t4\t0,5\r\n", 1, "Line 3: Time"},
        RejectCase{"SignalStrengthRawAbove16Bits", kStr + "1\t2\t65536\t0.5\r\n", 2, "Line 6: yAD"},
        RejectCase{"VelocityNotANumber", kPos + "1\t\t\tfast\t\t0.5\r\n", 3, "Line 6: Vel"},
        // Values live data never holds: positions beyond a 30-bit reading less a 30-bit zero offset,
        // velocities and times that are not finite.
        RejectCase{"PositionTheLowest32BitCount", kPos + "1\t\t\t0.5\t\t0.1\r\n-2147483648\t\t0.5\t\t0.1\r\n",
                   3, "Line 7: Pos is not a whole number from -1073741823 to 1073741823"},
        RejectCase{"PositionTheHighest32BitCount", kStr + "2147483647\t1\t2\t0.1\r\n", 2, "Line 6: Pos"},
        RejectCase{"PositionJustBeyond30Bits", kStr + "1073741824\t1\t2\t0.1\r\n", 2, "Line 6: Pos"},
        RejectCase{"PositionJustBelow30Bits", kMan + "-1073741824\t1\t2\t3\t0.1\r\n", 0, "Line 6: Pos"},
        RejectCase{"PositionBeyond32Bits", kMan + "2147483648\t2\t3\t4\t0.5\r\n", 0, "Line 6: Pos"},
        RejectCase{"VelocityBeyondSinglePrecision", kPos + "1\t\t\t-1e39\t\t0.5\r\n", 3, "Line 6: Vel"},
        RejectCase{"IntervalInfinite", kPos + "1\t\t\t1\t\t1e999\r\n", 3, "Line 6: Time"},
        RejectCase{"IntervalBeyond1E30", kStr + "1\t2\t3\t1.0001E30\r\n", 2,
                   "Line 6: Time is not a number of seconds from -1E30 to 1E30"},
        RejectCase{"IntervalBelowMinus1E30", kPos + "1\t\t\t1\t\t0.5\r\n2\t\t\t1\t\t-2E30\r\n", 3,
                   "Line 7: Time"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A file cut short (a full disk, an interrupted copy): the complete rows load and one warning line
// says that the incomplete last row was skipped.
struct CutCase {
    const char* name;
    std::string text;
    DataSet kind;
    int count;
    // The whole text of the warning, where a refusal is compared only by its beginning.
    const char* warning;
};

std::ostream& operator<<(std::ostream& os, const CutCase& c) {
    return os << c.name;
}

class CutShort : public DataFileLoad, public testing::WithParamInterface<CutCase> {};

// What counts as cut is a last row with too few fields, or with an unreadable last field and no
// line end after it. Its earlier fields must be readable; otherwise the load is refused.
TEST_P(CutShort, LoadsTheCompleteRowsAndWarnsOfTheLastOne) {
    const LoadResult result = parse(GetParam().text);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.kind, static_cast<int>(GetParam().kind));
    EXPECT_EQ(result.count, GetParam().count);
    EXPECT_EQ(result.warning, GetParam().warning);
    const RingState& state = [&]() -> const RingState& {
        switch (GetParam().kind) {
        case DataSet::SetupStatus:
            return rings->setupStatus.state;
        case DataSet::EncoderSignal:
            return rings->encoderSignal.state;
        case DataSet::SignalStrength:
            return rings->signalStrength.state;
        case DataSet::PositionVelocity:
            break;
        }
        return rings->positionVelocity.state;
    }();
    // The cut row takes no slot and is not counted as a sample to replay.
    EXPECT_EQ(state.writeIndex, GetParam().count);
    EXPECT_EQ(state.backCount, GetParam().count);
    EXPECT_TRUE(state.loadedFromFile);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CutShort,
    testing::Values(
        CutCase{"FewerFields", kMan + kGoodManRows + "9\t8\t7", DataSet::SetupStatus, 2,
                "Line 8: an incomplete last row was skipped"},
        CutCase{"WithinTheLastNumber", kMan + kGoodManRows + "9\t8\t7\t6\t1E", DataSet::SetupStatus, 2,
                "Line 8: an incomplete last row was skipped"},
        CutCase{"AfterTheSignOfAField", kMan + kGoodManRows + "9\t-", DataSet::SetupStatus, 2,
                "Line 8: an incomplete last row was skipped"},
        CutCase{"FewerFieldsThenALineEndAndBlankLines", kLis + kGoodLisRow + "5\t6\r\n\r\n \t\r\r\n",
                DataSet::EncoderSignal, 1, "Line 4: an incomplete last row was skipped"},
        CutCase{"TheOnlyRow", kStr + "12", DataSet::SignalStrength, 0,
                "Line 6: an incomplete last row was skipped"},
        CutCase{"AfterTheVelocity", kPos + "12345\t\t\t1.5\t\t0.01000\r\n-5\t\t\t2.25",
                DataSet::PositionVelocity, 1, "Line 7: an incomplete last row was skipped"},
        CutCase{"LineFeedsOnly",
                "ze70positionvelocity\nPosUnits=deg\nPositionResMult=1\nPositionInterpMult=1\nPos\n"
                "1\t\t\t2\t\t0.5\n3\t\t\t4\t\t0.5\n5\t\t",
                DataSet::PositionVelocity, 2, "Line 8: an incomplete last row was skipped"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(DataFileLoad, ACutFileKeepsItsCompleteRowsExactly) {
    // The third row has a position and a velocity but no time, so it is dropped as a whole.
    const LoadResult result =
        parse(kPos + "12345\t\t\t1.5\t\t0.01000\r\n-123456\t\t-0.25\t\t0.02000\r\n7\t\t\t3");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.count, 2);
    const auto& r = rings->positionVelocity;
    EXPECT_EQ(r.position[0], 12345);
    EXPECT_EQ(r.velocity[0], 1.5f);
    EXPECT_EQ(r.position[1], -123456);
    EXPECT_EQ(r.velocity[1], -0.25f);
    EXPECT_EQ(r.state.totalTime, 0.01f + 0.02f); // the cut row adds no time
    EXPECT_EQ(r.state.backLimit, 2);
}

TEST_F(DataFileLoad, ACompleteLastRowWithoutItsLineEndStillCounts) {
    // Five readable fields make a row; the missing line end does not matter. Compare with 1E as
    // the last field, which is no number and so marks a cut.
    const LoadResult result = parse(kMan + kGoodManRows + "9\t8\t7\t6\t0.125");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.count, 3);
    EXPECT_TRUE(result.warning.empty()) << result.warning;
    EXPECT_EQ(rings->setupStatus.interval[2], 0.125f);
}

TEST_F(DataFileLoad, AByteOrderMarkBeforeTheTypeLineIsAccepted) {
    const std::string bom = "\xEF\xBB\xBF";
    // The three bytes are the UTF-8 mark. One is skipped before the type line is compared; a
    // second one makes the file unrecognised, as TwoByteOrderMarks has it.
    const LoadResult man = parse(bom + kMan + kGoodManRows);
    ASSERT_TRUE(man.ok) << man.error;
    EXPECT_EQ(man.kind, static_cast<int>(DataSet::SetupStatus));
    EXPECT_EQ(man.count, 2);
    EXPECT_EQ(man.units, "microns");
    EXPECT_EQ(rings->setupStatus.position[1], 5);

    const LoadResult older = parse(bom + "ze70encodersignal\r\nxAD\r\n" + kGoodLisRow);
    ASSERT_TRUE(older.ok) << older.error;
    EXPECT_EQ(older.kind, static_cast<int>(DataSet::EncoderSignal));
    EXPECT_EQ(older.count, 1);
}

// Found by fuzzing: the largest float as a velocity, saved again with 12 digits, was refused on the
// next load. A file the loader accepted must load back after a save.
TEST_F(DataFileLoad, TheLargestVelocityLoadsBackAfterASave) {
    const std::string found = withUnits("ze701.1positionvelocity", "1E30", "1") +
                              "1073741823\t\t3.40282346E38\t\t0.00001\r\n-01000\r\n";
    const LoadResult result = parse(found);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.count, 1);
    EXPECT_EQ(result.warning, "Line 7: an incomplete last row was skipped");
    // Makes the text of a save in memory. Twelve digits round the largest float up to
    // 3.40282346639E38, a little above it, so the loader has to accept that number and round it
    // back.
    const std::string saved = positionVelocityText(
        rings->positionVelocity, {result.units, result.unitsPerCount, result.interpolationScale});
    // Fresh rings, so the value checked cannot be left over from the first load.
    auto again = makeRings();
    const LoadResult reloaded = parseDataFile(saved, again->refs());
    ASSERT_TRUE(reloaded.ok) << reloaded.error << "\n" << saved;
    EXPECT_EQ(again->positionVelocity.velocity[0], std::numeric_limits<float>::max());
}

// The ends of what live data can hold load as they are: the plots must cope with them.
TEST_F(DataFileLoad, TheExtremesLiveDataCanHoldAreAccepted) {
    // 3.40282346639E38 is the largest float as a velocity is saved: 12 digits, a little above it.
    const LoadResult pos = parse(withUnits("ze701.1positionvelocity", "1E30", "1") +
                                 "1073741823\t\t3.40282346639E38\t\t0.00001\r\n"
                                 "-1073741823\t\t-3.4028234E38\t\t-1E30\r\n"
                                 "0\t\t\t0\t\t1E30\r\n");
    ASSERT_TRUE(pos.ok) << pos.error;
    EXPECT_EQ(pos.unitsPerCount, 1e30f);
    const auto& p = rings->positionVelocity;
    EXPECT_EQ(p.position[0], 1073741823);
    EXPECT_EQ(p.position[1], -1073741823);
    EXPECT_EQ(p.velocity[0], std::numeric_limits<float>::max());
    // The text -3.4028234E38 is not exactly the lowest float but rounds to it.
    EXPECT_EQ(p.velocity[1], -std::numeric_limits<float>::max());
    // The limits of the time are inclusive: 1E30 loads, while 1.0001E30 is refused above.
    EXPECT_EQ(p.interval[2], 1e30f);

    const LoadResult str = parse(withUnits("ze701.1signalstrength", "1E-30", "0") +
                                 "1073741823\t65535\t65535\t0.01\r\n-1073741823\t0\t0\t0\r\n");
    ASSERT_TRUE(str.ok) << str.error;
    EXPECT_EQ(str.interpolationScale, 0.0f);
    EXPECT_EQ(rings->signalStrength.position[1], -1073741823);
}

TEST_F(DataFileLoad, RowsBeyondTheRingAreIgnoredWithAWarning) {
    std::string text = kLisHeader;
    for (int i = 0; i < EncoderSignalRing::N + 3; ++i) {
        // The remainder keeps the field within 16 bits whatever the ring size; the row number is
        // written where it can be checked.
        text += std::to_string(i % 65536) + "\t0\t0\t0\t0.00100\r\n";
    }
    const LoadResult result = parse(text);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.count, EncoderSignalRing::N);
    EXPECT_NE(result.warning.find("3 ignored"), std::string::npos) << result.warning;
    // The first N rows stay and the later three are dropped; they do not wrap round over the
    // oldest.
    EXPECT_EQ(rings->encoderSignal.xAD[EncoderSignalRing::N - 1], EncoderSignalRing::N - 1);
    EXPECT_EQ(rings->encoderSignal.state.backCount, EncoderSignalRing::N);
    // Exactly N rows fill the ring, so the write index wraps to 0 and ringFull tells it from an
    // empty ring.
    EXPECT_EQ(rings->encoderSignal.state.writeIndex, 0);
    EXPECT_TRUE(rings->encoderSignal.state.ringFull);

    // Cut short after them: the cut row is not counted among the ignored ones and has its own line.
    const LoadResult cut = parse(text + "1\t2");
    ASSERT_TRUE(cut.ok) << cut.error;
    EXPECT_EQ(cut.count, EncoderSignalRing::N);
    // 2 header lines and N + 3 rows come before it, which makes it line N + 6.
    const std::string cutLine =
        "Line " + std::to_string(EncoderSignalRing::N + 6) + ": an incomplete last row was skipped";
    // Both warnings are kept, each on its own line, the ignored rows first.
    EXPECT_EQ(cut.warning, result.warning + "\n" + cutLine);
}

TEST_F(DataFileLoad, SetupStatusRowsBeyond2000AreIgnored) {
    std::string text = kManHeader;
    for (int i = 0; i < SetupStatusRing::N + 1; ++i) {
        // Each row carries its number as the position, so the last slot shows that row N - 1 is
        // there and row N was not put in its place.
        text += std::to_string(i) + "\t0\t0\t0\t0.5\r\n";
    }
    const LoadResult result = parse(text);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.count, SetupStatusRing::N);
    EXPECT_FALSE(result.warning.empty());
    EXPECT_EQ(rings->setupStatus.position[SetupStatusRing::N - 1], SetupStatusRing::N - 1);
}

// Units per count are what the unit conversion gave: 0 for a grating pitch of 0, negative for a
// negative pitch. The program writes such files, so it loads them.
TEST_F(DataFileLoad, AnyFiniteUnitsPerCountIsAccepted) {
    // The sign and the size do not matter here, only that the number is finite as a float; the
    // interpolation scale stays at a valid 1.
    for (const auto& [text, value] :
         {std::pair{"0", 0.0f}, std::pair{"-0.5", -0.5f}, std::pair{"1E-30", 1e-30f}}) {
        const LoadResult result = parse(withUnits("ze701.1setupandstatus", text, "1") + kGoodManRows);
        ASSERT_TRUE(result.ok) << text << ": " << result.error;
        EXPECT_EQ(result.unitsPerCount, value) << text;
        EXPECT_EQ(result.count, 2) << text;
    }
}

// What a file name leads to may be no file at all: a FIFO with no writer would hold the load for
// good, a device would never end. Both are refused at once.
TEST(DataFileLoadFromDisk, OnlyARegularFileIsRead) {
    auto rings = makeRings();
    fillDistinct(*rings, 5);
    const auto before = snapshot(*rings);
    TempDir dir;
    const fs::path fifo = dir / "waiting.man";
    // Nobody opens the FIFO for writing, so a plain blocking open for reading would wait.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& path : {fifo, fs::path("/dev/zero"), dir.path()}) {
        // One for each path, started before the load and asked right after it, so a load that
        // waits on the FIFO fails the test instead of hanging it.
        orvex::test::FifoDeadline deadline(fifo);
        const LoadResult result = loadDataFile(path, rings->refs());
        EXPECT_FALSE(deadline.finish()) << path << ": the load waited for a writer";
        EXPECT_FALSE(result.ok) << path;
        EXPECT_EQ(result.kind, -1) << path;
        EXPECT_EQ(result.error, "Cannot read " + path.string() + ": not a regular file") << path;
    }
    EXPECT_TRUE(snapshot(*rings) == before);
}

TEST(DataFileLoadFromDisk, MissingFileIsNotADataFile) {
    auto rings = makeRings();
    fillDistinct(*rings, 3);
    const auto before = snapshot(*rings);
    TempDir dir;
    const LoadResult result = loadDataFile(dir / "absent.man", rings->refs());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.kind, -1);
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(snapshot(*rings) == before);

    const LoadResult directory = loadDataFile(dir.path(), rings->refs());
    EXPECT_FALSE(directory.ok);
    EXPECT_EQ(directory.kind, -1);
}

// Saving and loading again gives back every sample: integers exactly, floats as far as their text
// carries them.
class RoundTrip : public testing::Test {
protected:
    // Only the rings to be saved are filled here; reload() reads into a second set, so what a test
    // compares there came through the file.
    RoundTrip() { fillDistinct(*saved, 11); }

    LoadResult reload(const std::string& name) { return loadDataFile(dir / name, loaded->refs()); }

    static float asPrinted(float value, int precision, int decimals) {
        // What a float becomes on its way through the file: printed with the given precision and
        // decimals, then read back. Comparing with this instead of the original allows for the
        // rounding of the text and for nothing else.
        return static_cast<float>(
            *numfmt::parseNumber(numfmt::fixed(static_cast<double>(value), precision, decimals)));
    }

    template <typename Ring>
    static std::size_t slotOfRow(const Ring& ring, int row) {
        // A save starts with the oldest sample. In a full ring that is the one at the write index:
        // with the index at 5, row 0 is slot 5 and row N - 5 is slot 0.
        const int first = ring.state.ringFull ? ring.state.writeIndex : 0;
        return static_cast<std::size_t>((first + row) % Ring::N);
    }

    // A file that fills the ring leaves it full with the write index back at slot 0.
    template <typename Ring>
    static void expectLoadedState(const Ring& ring, int count) {
        EXPECT_EQ(ring.state.writeIndex, count == Ring::N ? 0 : count);
        EXPECT_EQ(ring.state.ringFull, count == Ring::N);
        EXPECT_EQ(ring.state.backCount, count);
        EXPECT_EQ(ring.state.backLimit, count);
        EXPECT_EQ(ring.state.replayIndex, 0);
        EXPECT_TRUE(ring.state.loadedFromFile);
    }

    TempDir dir;
    std::unique_ptr<Rings> saved = makeRings();
    std::unique_ptr<Rings> loaded = makeRings();
};

TEST_F(RoundTrip, SetupStatusPartlyFilled) {
    auto& s = saved->setupStatus;
    // The fixture left the ring full; now only slots 0 to 1233 hold samples, and row and slot
    // numbers agree.
    s.state.ringFull = false;
    s.state.writeIndex = 1234;
    saveSetupStatus(dir / "a.man", s, {"microns", 0.3f, 0.25f});
    const LoadResult result = reload("a.man");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.count, 1234);
    EXPECT_EQ(result.units, "microns");
    EXPECT_EQ(result.unitsPerCount, 0.3f);
    EXPECT_EQ(result.interpolationScale, 0.25f);
    const auto& l = loaded->setupStatus;
    float total = 0.0f;
    for (int row = 0; row < result.count; ++row) {
        const auto i = static_cast<std::size_t>(row);
        EXPECT_EQ(l.position[i], s.position[i]);
        EXPECT_EQ(l.xAD[i], s.xAD[i]);
        EXPECT_EQ(l.yAD[i], s.yAD[i]);
        EXPECT_EQ(l.status[i], s.status[i]);
        // This format writes the interval with four decimals, the other three with five.
        EXPECT_EQ(l.interval[i], asPrinted(s.interval[i], 5, 4));
        // Four decimals move a value by at most half of 0.0001, which is 0.00005; the rest is
        // slack for float rounding.
        EXPECT_NEAR(l.interval[i], s.interval[i], 0.00005 + 1e-7);
        // Summed over the loaded, rounded intervals in row order, to match the stored total
        // exactly.
        total += l.interval[i];
    }
    expectLoadedState(l, 1234);
    EXPECT_EQ(l.state.totalTime, total);
}

// A linear grating with a pitch of 0 gives 0 units per count, and the program saves that.
TEST_F(RoundTrip, AFileSavedWithAGratingPitchOf0LoadsAgain) {
    MainSettings settings;
    settings.encodertype = 0; // linear
    settings.unittype = 1;    // microns
    settings.gratingpitch = 0.0f;
    UnitConversion conversion;
    // The zero comes out of the unit conversion itself, so the file holds what such settings lead
    // to and not a number typed in here.
    ComputeUnitConversion(settings, conversion, 1023);
    ASSERT_EQ(conversion.unitsPerCount, 0.0f);
    saveSignalStrength(dir / "pitch0.str", saved->signalStrength,
                       {"microns", conversion.unitsPerCount, conversion.interpolationScale});
    const LoadResult result = reload("pitch0.str");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.unitsPerCount, 0.0f);
    EXPECT_EQ(result.interpolationScale, 0.25f);
    EXPECT_GT(result.count, 0);
}

TEST_F(RoundTrip, EncoderSignalFullRing) {
    auto& s = saved->encoderSignal;
    s.state.ringFull = true;
    // The oldest sample is in slot 5, so the file runs from slot 5 to the end and then from 0 to
    // 4, and loading lays that out from slot 0.
    s.state.writeIndex = 5;
    saveEncoderSignal(dir / "a.lis", s);
    const LoadResult result = reload("a.lis");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.count, EncoderSignalRing::N);
    const auto& l = loaded->encoderSignal;
    for (int row = 0; row < result.count; ++row) {
        const auto i = static_cast<std::size_t>(row);
        const auto j = slotOfRow(s, row);
        // ASSERT stops at the first difference; a shifted ring would otherwise report nearly every
        // row.
        ASSERT_EQ(l.xAD[i], s.xAD[j]);
        ASSERT_EQ(l.yAD[i], s.yAD[j]);
        ASSERT_EQ(l.mag[i], s.mag[j]);
        ASSERT_EQ(l.angle[i], s.angle[j]);
        ASSERT_EQ(l.interval[i], asPrinted(s.interval[j], 5, 5));
    }
    expectLoadedState(l, EncoderSignalRing::N);
}

TEST_F(RoundTrip, SignalStrengthFullRingFromSlotZero) {
    auto& s = saved->signalStrength;
    s.state.ringFull = true;
    // A write index of 0 in a full ring: the oldest sample is in slot 0, so no shift is needed
    // below. A save that looked at the index alone would write no rows.
    s.state.writeIndex = 0;
    saveSignalStrength(dir / "a.str", s, {"deg", 0.036f, 1.0f});
    const LoadResult result = reload("a.str");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.count, SignalStrengthRing::N);
    const auto& l = loaded->signalStrength;
    for (int row = 0; row < result.count; ++row) {
        const auto i = static_cast<std::size_t>(row);
        ASSERT_EQ(l.position[i], s.position[i]);
        ASSERT_EQ(l.xAD[i], s.xAD[i]);
        ASSERT_EQ(l.yAD[i], s.yAD[i]);
        ASSERT_EQ(l.interval[i], asPrinted(s.interval[i], 5, 5));
    }
    EXPECT_EQ(result.unitsPerCount, 0.036f);
}

TEST_F(RoundTrip, PositionVelocityFullRing) {
    auto& s = saved->positionVelocity;
    s.state.ringFull = true;
    // The wrap comes right after the first row: row 0 is slot N - 1 and row 1 is slot 0.
    s.state.writeIndex = PositionVelocityRing::N - 1;
    savePositionVelocity(dir / "a.pos", s, {"counts", 1.0f, 1.0f});
    const LoadResult result = reload("a.pos");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.count, PositionVelocityRing::N);
    const auto& l = loaded->positionVelocity;
    for (int row = 0; row < result.count; ++row) {
        const auto i = static_cast<std::size_t>(row);
        const auto j = slotOfRow(s, row);
        ASSERT_EQ(l.position[i], s.position[j]);
        ASSERT_EQ(l.velocity[i], asPrinted(s.velocity[j], 12, 8));
        ASSERT_EQ(l.interval[i], asPrinted(s.interval[j], 5, 5));
    }
}

TEST_F(RoundTrip, FloatsWithTwelveDigitsComeBackBitForBit) {
    auto& s = saved->positionVelocity;
    s.state.ringFull = false;
    s.state.writeIndex = 3;
    // Nine significant digits are enough to tell any two floats apart, so these come back from a
    // text of twelve without loss, and the originals are compared directly.
    s.velocity[0] = 1234.5678f;
    s.velocity[1] = -98765.4321f;
    s.velocity[2] = 0.125f;
    savePositionVelocity(dir / "b.pos", s, {"counts", 1.0f, 1.0f});
    ASSERT_TRUE(reload("b.pos").ok);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded->positionVelocity.velocity[i], s.velocity[i]);
    }
}

// The largest values a file may hold come back from a save, although their texts are rounded.
TEST_F(RoundTrip, TheLargestAcceptedValuesComeBack) {
    auto& s = saved->positionVelocity;
    s.state.ringFull = false;
    // All N slots count as filled while ringFull is false, so the rows run from slot 0 without a
    // wrap and slot i is row i.
    s.state.writeIndex = PositionVelocityRing::N;
    for (std::size_t i = 0; i < PositionVelocityRing::kSize; ++i) {
        const bool even = i % 2 == 0;
        s.position[i] = even ? 1073741823 : -1073741823;
        s.velocity[i] = even ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
        s.interval[i] = even ? 1e30f : 9.99999e29f;
    }
    savePositionVelocity(dir / "c.pos", s, {"mm", 1e30f, 1.0f});
    const LoadResult result = reload("c.pos");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.count, PositionVelocityRing::N);
    const auto& l = loaded->positionVelocity;
    for (std::size_t i = 0; i < PositionVelocityRing::kSize; ++i) {
        ASSERT_EQ(l.position[i], s.position[i]);
        ASSERT_EQ(l.velocity[i], s.velocity[i]);
    }
    // The times add up to nearly N * 1e30, and a float holds about 3.4e38, so the limit of 1E30
    // for one time leaves room for some 3.4e8 rows.
    EXPECT_TRUE(std::isfinite(l.state.totalTime));
}

} // namespace
} // namespace orvex::files
