// The CSV exports without the program: RFC 4180 fields, "." decimals whatever the locale, rows oldest
// first across the ring's wrap, and time from the oldest sample.
#include "link/files/data_set_csv.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <memory>

namespace orvex::files {
namespace {

float noSignal(uint32_t, uint32_t) {
    return 0.0f;
}

TEST(DataSetCsv, FieldsAreQuotedOnlyWhereRfc4180AsksForIt) {
    struct Case {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {"mm", "mm"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(csvField(QString::fromLatin1(c.text)), QString::fromLatin1(c.written)) << c.text;
    }
    EXPECT_EQ(csvRow({QStringLiteral("a"), QStringLiteral("b,c")}), QByteArray("a,\"b,c\"\r\n"));
}

TEST(DataSetCsv, NumbersUseAPointWhateverTheLocale) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(csvNumber(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(csvNumber(-0.001), QStringLiteral("-0.001"));
    QLocale::setDefault(QLocale::c());
}

TEST(DataSetCsv, AWrappedRingIsWrittenOldestFirstWithTimeFromTheOldestSample) {
    auto ring = std::make_unique<orvex::link::PositionVelocityRing>();
    for (std::size_t i = 0; i < orvex::link::PositionVelocityRing::kSize; ++i) {
        ring->position[i] = static_cast<int32_t>(i);
        ring->velocity[i] = 2.0f;
        ring->interval[i] = 0.5f;
    }
    ring->state.ringFull = true;
    ring->state.writeIndex = 3; // slot 3 is the oldest, slot 2 the newest
    const QByteArray text = positionVelocityCsv(*ring, {QStringLiteral("m,m"), 0.5, 0.25});
    const QList<QByteArray> rows = text.split('\n');
    ASSERT_EQ(rows.size(),
              orvex::link::PositionVelocityRing::N + 2); // header, every slot, and the empty tail
    EXPECT_EQ(
        rows[0],
        QByteArray("time (s),\"position (m,m)\",\"velocity (m,m/s)\",position (raw),velocity (raw/s)\r"));
    EXPECT_EQ(rows[1], QByteArray("0,0,0.25,3,2\r"));     // 3 counts x 0.25 is output count 0
    EXPECT_EQ(rows[2], QByteArray("0.5,0.5,0.25,4,2\r")); // output count 1 x 0.5
    EXPECT_EQ(rows[orvex::link::PositionVelocityRing::N],
              QByteArray("9999.5,0,0.25,2,2\r")); // the newest last
    EXPECT_TRUE(rows.last().isEmpty());
}

// The position the CSV gives is the one the Encoder Position box shows for the same sample: whole
// output counts, floor(counts x N / 4096), times the units per count, the units per count taken as
// the decimal the settings mean (their single-precision 0.02 is 0.02). Velocities and times keep
// their fraction, written as the decimals their single-precision values stand for.
TEST(DataSetCsv, PositionsAreTheDisplaysWholeOutputCountsInTheUnitsChosen) {
    struct Case {
        int32_t counts;
        int interpolation;
        float unitsPerCount;
        const char* position; // as the display shows it, without its trailing zeros
    };
    const Case cases[] = {
        {7827, 1000, 0.02f, "38.2"},     // 1910.89 output counts: the display shows 38.20000 microns
        {-4981, 1000, 0.02f, "-24.34"},  // -1216.06: down to -1217, as the display rounds
        {4096, 1000, 0.02f, "20"},       // exactly 1000 output counts
        {5, 1024, 1.0f, "1"},            // 1.25 counts in counts
        {-1, 4, 0.001905f, "-0.001905"}, // a fraction of a count below zero is count -1
        {123456789, 4096, 0.001f, "123456.789"},
    };
    for (const Case& c : cases) {
        auto ring = std::make_unique<orvex::link::SetupStatusRing>();
        ring->position[0] = c.counts;
        ring->state.writeIndex = 1;
        const CsvUnits units{QStringLiteral("u"), static_cast<double>(c.unitsPerCount),
                             static_cast<double>(static_cast<float>(c.interpolation / 4096.0))};
        const QList<QByteArray> rows = setupStatusCsv(*ring, units, &noSignal).split('\n');
        ASSERT_GE(rows.size(), 2) << c.counts;
        EXPECT_EQ(rows[1].split(',').value(1), QByteArray(c.position))
            << c.counts << " at " << c.interpolation;
    }

    auto ring = std::make_unique<orvex::link::PositionVelocityRing>();
    ring->position[0] = 0;
    ring->position[1] = 7827;
    ring->velocity[1] = 8378.182f;
    ring->interval[1] = 0.002f;
    ring->state.writeIndex = 2;
    const QList<QByteArray> rows =
        positionVelocityCsv(*ring, {QStringLiteral("microns"), static_cast<double>(0.02f), 1000 / 4096.0})
            .split('\n');
    // 8378.182 counts/s x 1000 / 4096 x 0.02 = 40.9090917969 microns/s
    EXPECT_EQ(rows[2], QByteArray("0.002,38.2,40.9090917969,7827,8378.182\r"));
}

// In counts, the default units, the units columns hold output counts (N / 4096 of the register's
// counts): no two columns may share a name, or a spreadsheet shows two "position (counts)" that differ.
TEST(DataSetCsv, NoTwoColumnsShareANameInCounts) {
    const CsvUnits counts{QStringLiteral("counts"), 1.0, 1000 / 4096.0};
    auto status = std::make_unique<orvex::link::SetupStatusRing>();
    auto strength = std::make_unique<orvex::link::SignalStrengthRing>();
    auto position = std::make_unique<orvex::link::PositionVelocityRing>();
    for (const QByteArray& text :
         {setupStatusCsv(*status, counts, &noSignal), signalStrengthCsv(*strength, counts, &noSignal),
          positionVelocityCsv(*position, counts)}) {
        const QList<QByteArray> names = text.trimmed().split(',');
        for (const QByteArray& name : names) {
            EXPECT_EQ(names.count(name), 1) << name.toStdString() << " in " << text.toStdString();
        }
    }
}

TEST(DataSetCsv, AnEmptyRingIsTheHeaderAlone) {
    auto ring = std::make_unique<orvex::link::EncoderSignalRing>();
    EXPECT_EQ(encoderSignalCsv(*ring, &noSignal), QByteArray("time (s),signal (%),xAD,yAD,Mag,Angle\r\n"));
}

} // namespace
} // namespace orvex::files
