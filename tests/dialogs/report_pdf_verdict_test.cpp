// A report whose Lissajous figure could not be measured fails, and its page says why: with the scale
// still, the sweep's rows alone would all read PASS beside the overall FAIL. Read back with poppler's
// pdftotext.
#include "dialogs/report/report_pdf.h"
#include "measurement_fixtures.h"
#include "pdf_reading.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace orvex::dialogs::report {
namespace {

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
        // Records at one angle (a still scale) or turning; a sweep at the same level over 8 periods.
        const auto origin = orvex::test::liveOrigin(QStringLiteral("COM3"), 1);
        const QDateTime start(QDate(2026, 12, 18), QTime(10, 42, 5));
        orvex::test::EncoderFixture figure;
        figure.periods = c.periods;
        ReportContent content;
        content.details.axis = QStringLiteral("Mill 3 X");
        content.encoderSignal = orvex::test::encoderMeasurement(origin, start, figure);
        content.signalStrength = orvex::test::strengthMeasurement(origin, start);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("report.pdf"));
        QString error;
        ASSERT_TRUE(writeReportPdf(path, content, error)) << error.toStdString();
        const QString text = test::pdfText(path);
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
