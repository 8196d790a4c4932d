/*
 * Puts hand-picked samples into the rings and compares the text made from them with the expected
 * file, byte for byte. A test fills slots from 0 and then sets state.writeIndex, which says how
 * many slots hold samples while ringFull is unset. The row-order tests put slot numbers into the
 * position column, read them back out of the text with rowPositions and compare their order, also
 * for rings that have wrapped.
 */
#include "data_file_fixture.h"
#include "link/files/data_file_error.h"
#include "link/files/data_file_text.h"

#include <gtest/gtest.h>
#include <sstream>

namespace orvex::files {
namespace {

using test::makeRings;
using test::Rings;

class DataFileText : public testing::Test {
protected:
    std::unique_ptr<Rings> rings = makeRings();
};

TEST_F(DataFileText, SetupStatusFile) {
    auto& r = rings->setupStatus;
    r.position[0] = 100;
    r.xAD[0] = 65520;
    r.yAD[0] = 16;
    r.status[0] = 4;
    r.interval[0] = 0.0123f;
    r.position[1] = -5;
    r.xAD[1] = 2048;
    r.yAD[1] = 0;
    r.status[1] = 65535;
    r.interval[1] = 1.23456f;
    r.position[2] = 2147483647;
    r.xAD[2] = 1;
    r.yAD[2] = 2;
    r.status[2] = 3;
    // Times have four decimals here: 1.23456 above rounds up to 1.2346, while 0.00004 is under
    // half of the last place and comes out as 0.0000.
    r.interval[2] = 0.00004f;
    r.state.writeIndex = 3;

    // The multipliers are floats written with up to 15 significant digits, so 0.3f shows its
    // rounding as 0.300000011920929, while 0.25 is exact in binary and stays short.
    EXPECT_EQ(setupStatusText(r, {"microns", 0.3f, 0.25f}), "ze701.1setupandstatus\r\n"
                                                            "PosUnits=microns\r\n"
                                                            "PositionResMult=0.300000011920929\r\n"
                                                            "PositionInterpMult=0.25\r\n"
                                                            "Pos\txAD\tyAD\tStatus\tTime\r\n"
                                                            "100\t65520\t16\t4\t0.0123\r\n"
                                                            "-5\t2048\t0\t65535\t1.2346\r\n"
                                                            "2147483647\t1\t2\t3\t0.0000\r\n");
}

TEST_F(DataFileText, EncoderSignalFile) {
    auto& r = rings->encoderSignal;
    r.xAD[0] = 65520;
    r.yAD[0] = 16;
    r.mag[0] = 1000;
    r.angle[0] = 4095;
    r.interval[0] = 0.001f;
    r.xAD[1] = 0;
    r.yAD[1] = 65535;
    r.mag[1] = 0;
    r.angle[1] = 0;
    r.interval[1] = 12.5f;
    r.state.writeIndex = 2;

    EXPECT_EQ(encoderSignalText(r), "ze701.1encodersignal\r\n"
                                    "xAD\tyAD\tMag\tAngle\tTime\r\n"
                                    "65520\t16\t1000\t4095\t0.00100\r\n"
                                    "0\t65535\t0\t0\t12.50000\r\n");
}

TEST_F(DataFileText, SignalStrengthFile) {
    auto& r = rings->signalStrength;
    r.position[0] = 12345;
    r.xAD[0] = 100;
    r.yAD[0] = 200;
    r.interval[0] = 0.5f;
    r.position[1] = -2147483647 - 1;
    r.xAD[1] = 0;
    r.yAD[1] = 65535;
    r.interval[1] = 123456.0f; // more digits before the point than the precision
    r.state.writeIndex = 2;

    EXPECT_EQ(signalStrengthText(r, {"mm", 1e-6f, 1.0f}), "ze701.1signalstrength\r\n"
                                                          "PosUnits=mm\r\n"
                                                          "PositionResMult=9.99999997475243E-7\r\n"
                                                          "PositionInterpMult=1\r\n"
                                                          "Pos\txAD\tyAD\tTime\r\n"
                                                          "12345\t100\t200\t0.50000\r\n"
                                                          "-2147483648\t0\t65535\t1.2346E5\r\n");
}

TEST_F(DataFileText, PositionVelocityFileAlignsShortPositionsWithAThirdTab) {
    auto& r = rings->positionVelocity;
    // The sign counts towards the length: up to five characters, as in -1234, take three tabs; six
    // or seven, as in -12345, take two.
    const int32_t positions[] = {12345, -123456, 123456, -12345, 0, -1234};
    // Eight decimals show the float behind the literal: 123456789 is stored as 123456792, since
    // neighbouring floats are 8 apart there. -1e-9f rounds to zero and loses its minus sign.
    const float velocities[] = {1234.5678f, -0.5f, 0.0f, 1e6f, 123456789.0f, -1e-9f};
    for (std::size_t i = 0; i < 6; ++i) {
        r.position[i] = positions[i];
        r.velocity[i] = velocities[i];
        r.interval[i] = 0.01f;
    }
    r.state.writeIndex = 6;

    EXPECT_EQ(positionVelocityText(r, {"counts", 1.0f, 0.0009765625f}),
              "ze701.1positionvelocity\r\n"
              "PosUnits=counts\r\n"
              "PositionResMult=1\r\n"
              "PositionInterpMult=0.0009765625\r\n"
              "Pos\t\t\tVel\t\t\tTime\r\n"
              "12345\t\t\t1234.56774902\t\t0.01000\r\n"
              "-123456\t\t-0.50000000\t\t0.01000\r\n"
              "123456\t\t0.00000000\t\t0.01000\r\n"
              "-12345\t\t1000000.00000000\t\t0.01000\r\n"
              "0\t\t\t123456792.00000000\t\t0.01000\r\n"
              "-1234\t\t\t0.00000000\t\t0.01000\r\n");
}

TEST_F(DataFileText, EmptyRingIsTheHeaderOnly) {
    EXPECT_EQ(encoderSignalText(rings->encoderSignal),
              "ze701.1encodersignal\r\nxAD\tyAD\tMag\tAngle\tTime\r\n");
    EXPECT_EQ(setupStatusText(rings->setupStatus, {"counts", 1.0f, 1.0f}),
              "ze701.1setupandstatus\r\nPosUnits=counts\r\nPositionResMult=1\r\nPositionInterpMult=1\r\n"
              "Pos\txAD\tyAD\tStatus\tTime\r\n");
}

// A break in the units would end the PosUnits line early and push the later header lines down. The
// refusal doesn't depend on rows: both rings are empty here.
TEST_F(DataFileText, UnitsWithALineBreakAreRefused) {
    EXPECT_THROW(setupStatusText(rings->setupStatus, {"mm\r\nxyz", 1.0f, 1.0f}), DataFileError);
    EXPECT_THROW(positionVelocityText(rings->positionVelocity, {"mm\n", 1.0f, 1.0f}), DataFileError);
}

// Positions of the data rows (first field), in file order.
std::vector<int> rowPositions(const std::string& text, int headerLines) {
    std::istringstream in(text);
    std::string line;
    std::vector<int> positions;
    for (int i = 0; std::getline(in, line); ++i) {
        EXPECT_FALSE(line.empty());
        // getline takes off the \n but leaves the \r, so this holds header and data lines alike to
        // a CRLF ending.
        EXPECT_EQ(line.back(), '\r');
        if (i >= headerLines) {
            positions.push_back(std::stoi(line));
        }
    }
    return positions;
}

std::vector<int> sequence(int from, int to) {
    std::vector<int> v;
    for (int i = from; i < to; ++i) {
        v.push_back(i);
    }
    return v;
}

struct OrderCase {
    const char* name;
    int writeIndex;
    bool ringFull;
    std::vector<int> slots; // slots in file order
};

// GoogleTest prints the parameter through this operator; it must stay in the namespace of
// OrderCase to be found.
std::ostream& operator<<(std::ostream& os, const OrderCase& c) {
    return os << c.name;
}

class RowOrder : public testing::TestWithParam<OrderCase> {};

// Every sample the ring holds is written, oldest first; the position column carries the slot number.
TEST_P(RowOrder, WritesEverySampleOldestFirst) {
    auto rings = makeRings();
    auto& r = rings->setupStatus;
    // Slots past writeIndex are filled too, so rows written beyond the samples would show: with
    // ten samples, a 10 would follow the 9.
    for (int i = 0; i < r.N; ++i) {
        r.position[static_cast<std::size_t>(i)] = i;
    }
    // writeIndex is the slot the next sample goes into. In a full ring that slot holds the oldest
    // sample, so 5 gives 5 to 1999, then 0 to 4; in a ring not yet full the rows start at slot 0.
    r.state.writeIndex = GetParam().writeIndex;
    r.state.ringFull = GetParam().ringFull;
    EXPECT_EQ(rowPositions(setupStatusText(r, {"counts", 1.0f, 1.0f}), 5), GetParam().slots);
}

std::vector<int> concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Empty and FullFromSlot0 share writeIndex 0, so ringFull alone decides between no rows and 2000.
// The 2000 must match this ring's N. The lambda puts the case name into the test name, so names
// must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Rings, RowOrder,
    testing::Values(OrderCase{"Empty", 0, false, {}}, OrderCase{"TenSamples", 10, false, sequence(0, 10)},
                    OrderCase{"OneSample", 1, false, {0}},
                    OrderCase{"FullFromSlot5", 5, true, concat(sequence(5, 2000), sequence(0, 5))},
                    OrderCase{"FullFromSlot0", 0, true, sequence(0, 2000)},
                    OrderCase{"FullFromLastSlot", 1999, true, concat({1999}, sequence(0, 1999))}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(RowOrderOfLargeRings, FullPositionVelocityRingWritesAllSlots) {
    auto rings = makeRings();
    auto& r = rings->positionVelocity;
    for (int i = 0; i < r.N; ++i) {
        r.position[static_cast<std::size_t>(i)] = i;
    }
    // The expected rows run from slot 17 to N - 1, then from 0 to 16, after five header lines.
    r.state.writeIndex = 17;
    r.state.ringFull = true;
    EXPECT_EQ(rowPositions(positionVelocityText(r, {"counts", 1.0f, 1.0f}), 5),
              concat(sequence(17, r.N), sequence(0, 17)));
}

} // namespace
} // namespace orvex::files
