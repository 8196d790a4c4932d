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
    EXPECT_EQ(rows[0],
              QByteArray("time (s),\"position (m,m)\",\"velocity (m,m/s)\",position (counts),velocity "
                         "(counts/s)\r"));
    EXPECT_EQ(rows[1], QByteArray("0,0.375,0.25,3,2\r")); // 3 counts x 0.25 x 0.5
    EXPECT_EQ(rows[2], QByteArray("0.5,0.5,0.25,4,2\r"));
    EXPECT_EQ(rows[orvex::link::PositionVelocityRing::N],
              QByteArray("9999.5,0.25,0.25,2,2\r")); // the newest last
    EXPECT_TRUE(rows.last().isEmpty());
}

TEST(DataSetCsv, AnEmptyRingIsTheHeaderAlone) {
    auto ring = std::make_unique<orvex::link::EncoderSignalRing>();
    EXPECT_EQ(encoderSignalCsv(*ring, &noSignal), QByteArray("time (s),signal (%),xAD,yAD,Mag,Angle\r\n"));
}

} // namespace
} // namespace orvex::files
