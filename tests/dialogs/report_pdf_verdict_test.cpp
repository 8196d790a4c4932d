// The report's verdict is the one rule over its whole measurements, and its page says why it did not
// pass: a figure that could not be measured, a line that corrupted records, a dip anywhere in the
// capture (with where its worst stretch lies). Read back with poppler's pdftotext.
#include "dialogs/report/report_pdf.h"
#include "measurement_fixtures.h"
#include "pdf_reading.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace orvex::dialogs::report {
namespace {

TEST(ReportPdfVerdict, TheWholeMeasurementIsJudgedAndEveryReasonNamed) {
    struct Case {
        const char* name;
        double periods;
        double dipRadius; // 0: no dip
        int refused;
        const char* overall;
        const char* reason; // a finding printed, or none
    };
    const Case cases[] = {
        {"the scale moved", 3.0, 0.0, 0, "PASS", nullptr},
        {"the scale stood still", 0.0, 0.0, 0, "NOT JUDGED",
         "the encoder-signal capture covered 0.00 signal periods"},
        // A quarter of a second of weak signal halfway through: found where it lies, not averaged away.
        {"a dip in the middle", 3.0, 200.0, 0, "FAIL", "the signal fell to the red level"},
        {"a line that corrupted records", 3.0, 0.0, 60, "FAIL",
         "the line corrupted 60 of 660 encoder-signal records \u2014 check the cable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto origin = orvex::test::liveOrigin(QStringLiteral("COM3"), 1);
        const QDateTime start(QDate(2026, 12, 18), QTime(10, 42, 5));
        orvex::test::EncoderFixture figure;
        figure.periods = c.periods;
        if (c.dipRadius > 0.0) {
            figure.dipFrom = 3.0;
            figure.dipTo = 3.25;
            figure.dipRadius = c.dipRadius;
        }
        ReportContent content;
        content.details.axis = QStringLiteral("Mill 3 X");
        const auto encoder = orvex::test::encoderMeasurement(origin, start, figure);
        encoder->refusedRecords = c.refused;
        content.encoderSignal = encoder;
        content.signalStrength = orvex::test::strengthMeasurement(origin, start);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("report.pdf"));
        QString error;
        ASSERT_TRUE(writeReportPdf(path, content, error)) << error.toStdString();
        const QString text = test::pdfText(path);
        const QString flat =
            QString(text).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
        EXPECT_TRUE(flat.contains(QStringLiteral("Overall: ") + QString::fromLatin1(c.overall)))
            << text.toStdString();
        if (c.reason != nullptr) {
            EXPECT_TRUE(flat.contains(QStringLiteral("Finding: ") + QString::fromUtf8(c.reason)))
                << text.toStdString();
        } else {
            EXPECT_EQ(c.overall == std::string("PASS"), !flat.contains(QStringLiteral("Finding:")))
                << text.toStdString();
        }
        if (c.dipRadius > 0.0) {
            EXPECT_TRUE(flat.contains(QStringLiteral("250.0 ms at 3.000 s"))) << text.toStdString();
        }
    }
}

} // namespace
} // namespace orvex::dialogs::report
