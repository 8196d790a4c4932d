// A report whose Lissajous figure could not be measured fails, and its page says why: with the scale
// still, the sweep's rows alone would all read PASS beside the overall FAIL. Read back with poppler's
// pdftotext.
#include "dialogs/report/report_pdf.h"
#include "support/test_rings.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace orvex::dialogs::report {
namespace {

// The A/D register word of a reading: bits 4..15, offset binary.
uint16_t adWord(int reading) {
    return static_cast<uint16_t>(((static_cast<unsigned>(reading + 2048) ^ 0x800u) & 0xFFFu) << 4);
}

QString pdfText(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Encoder records at one angle (a still scale) or turning through `periods` signal periods, at a
// radius of 1140 A/D units; a sweep at the same level over 8 periods of travel.
void fill(orvex::test::Rings& rings, double periods) {
    constexpr int kRecords = 600;
    constexpr double kRadius = 1140.0;
    for (int i = 0; i < kRecords; ++i) {
        const double turns = periods * i / kRecords;
        const double angle = turns * 2.0 * 3.14159265358979;
        const auto s = static_cast<std::size_t>(i);
        rings.encoderSignal.xAD[s] = adWord(static_cast<int>(std::lround(kRadius * std::cos(angle))));
        rings.encoderSignal.yAD[s] = adWord(static_cast<int>(std::lround(kRadius * std::sin(angle))));
        const double fraction = turns - std::floor(turns);
        rings.encoderSignal.angle[s] = static_cast<uint16_t>(static_cast<int>(fraction * 4096.0) << 4);
        rings.encoderSignal.mag[s] = static_cast<uint16_t>(static_cast<int>(kRadius * 1.646) << 4);
        rings.signalStrength.position[s] = i * 8 * 4096 / kRecords;
        rings.signalStrength.xAD[s] = adWord(static_cast<int>(kRadius));
        rings.signalStrength.yAD[s] = adWord(0);
    }
    rings.encoderSignal.state.writeIndex = kRecords;
    rings.signalStrength.state.writeIndex = kRecords;
}

TEST(ReportPdfVerdict, AFigureThatCouldNotBeMeasuredIsNamedWithItsReason) {
    struct Case {
        const char* name;
        double periods;
        const char* overall;
        bool figureRow;
    };
    const Case cases[] = {
        {"the scale moved", 3.0, "PASS", false},
        {"the scale stood still", 0.0, "FAIL", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rings = orvex::test::makeRings();
        fill(*rings, c.periods);
        ReportContent content;
        content.details.axis = QStringLiteral("Mill 3 X");
        content.encoderSignal = &rings->encoderSignal;
        content.signalStrength = &rings->signalStrength;
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("report.pdf"));
        QString error;
        ASSERT_TRUE(writeReportPdf(path, content, error)) << error.toStdString();
        const QString text = pdfText(path);
        EXPECT_TRUE(text.contains(QStringLiteral("Overall: ") + QString::fromLatin1(c.overall)))
            << text.toStdString();
        const bool figureRow =
            QRegularExpression(QStringLiteral(R"(Encoder signal figure\s+not measured\s+FAIL)"))
                .match(text)
                .hasMatch();
        EXPECT_EQ(figureRow, c.figureRow) << text.toStdString();
        EXPECT_EQ(text.contains(
                      QStringLiteral("The encoder signal could not be measured: move the scale through at "
                                     "least one signal period.")),
                  c.figureRow)
            << text.toStdString();
    }
}

} // namespace
} // namespace orvex::dialogs::report
