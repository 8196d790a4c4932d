// What the report certifies, read back from the PDF: the encoder's and the electronics' serial
// numbers, a line to sign on, each measurement's time span and source, the grating in the units
// shown, and time plots labelled at every grid line in type readable on paper.
#include "dialogs/report/report_pdf.h"
#include "measurement_fixtures.h"
#include "pdf_reading.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace orvex::dialogs::report {
namespace {

const QDateTime kStart(QDate(2026, 12, 18), QTime(10, 42, 5));

ReportContent certifiedContent() {
    ReportContent content;
    content.created = QDateTime(QDate(2026, 12, 18), QTime(10, 50));
    content.details = {QStringLiteral("Jane Doe"), QStringLiteral("Mill 3 X"), QStringLiteral("ok"),
                       QStringLiteral("ENC-4711-A"), QStringLiteral("ZE-0815")};
    content.settings.interpolationCode = 999;
    content.settings.interpolationScale = 1000.0f / 4096.0f;
    content.settings.unitsPerCount = 0.02f; // 20 µm a period at N = 1000
    content.settings.units = QStringLiteral("microns");
    content.settings.grating = QStringLiteral("20 microns pitch");
    const auto live = test::liveOrigin(QStringLiteral("COM3"), 4);
    auto encoder = test::encoderMeasurement(live, kStart);
    encoder->end(link::MeasurementEnd::Stopped, kStart.addSecs(38));
    content.encoderSignal = encoder;
    content.signalStrength =
        test::strengthMeasurement(test::fileOrigin(QStringLiteral("sweep7.str"), -1), kStart);
    return content;
}

QString writtenText(const ReportContent& content, QTemporaryDir& folder) {
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    QString error;
    EXPECT_TRUE(writeReportPdf(path, content, error)) << error.toStdString();
    // One space for every run of blanks and line breaks: where a value wraps is not tested here.
    return test::pdfText(path).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

TEST(ReportPdfContent, NamesThePartsTheMeasurementsAndALineToSignOn) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString text = writtenText(certifiedContent(), folder);
    const char* expected[] = {
        "Encoder serial number: ENC-4711-A",
        "Electronics serial number: ZE-0815",
        // The grating as chosen, and one signal period in the units every figure is in.
        "Grating: 20 microns pitch (signal period 20 microns)",
        "Encoder signal: 2026-12-18 10:42:05 to 10:42:43 (38 s), live COM3, 600 records",
        // A loaded file's span is what its records cover, not when it was loaded.
        "Signal strength: 6 s of records, file sweep7.str, 600 records",
        "Position and velocity: no measurement",
        "Signature: Jane Doe",
    };
    for (const char* line : expected) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << "missing: " << line << "\n"
                                                            << text.toStdString();
    }
}

// The old pictures were screen plots shrunk onto the page: thin lines on black and a number at each
// end of an axis only. On paper every grid line carries its value, in type of 8 points or more.
TEST(ReportPdfContent, TimePlotsAreLabelledAtEveryGridLineInPrintableType) {
    ReportContent content = certifiedContent();
    content.positionVelocity =
        test::positionMeasurement(test::liveOrigin(QStringLiteral("COM3"), 4), kStart, 12.0, 40000.0);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    QString error;
    ASSERT_TRUE(writeReportPdf(path, content, error)) << error.toStdString();
    const test::PdfWords pdf = test::pdfWords(path);

    // The time axis of the position plot: its title, and the seconds 0 .. 12 along it.
    const auto title = std::find_if(pdf.words.begin(), pdf.words.end(), [](const test::PdfWord& w) {
        return w.page == 1 && w.text == QLatin1String("Time");
    });
    ASSERT_NE(title, pdf.words.end()) << "no time axis on page 2";
    std::vector<double> seconds;
    for (const test::PdfWord& w : pdf.words) {
        bool number = false;
        const double value = w.text.toDouble(&number);
        // The tick labels sit just above the axis title, on the same page.
        if (number && w.page == title->page && w.box.bottom() <= title->box.top() + 1.0 &&
            w.box.top() >= title->box.top() - 30.0) {
            seconds.push_back(value);
            EXPECT_GE(w.box.height(), 8.0) << w.text.toStdString() << " is printed too small";
        }
    }
    EXPECT_GE(seconds.size(), 5u) << "too few labelled grid lines along the time axis";
    EXPECT_NE(std::find(seconds.begin(), seconds.end(), 0.0), seconds.end());
    EXPECT_GE(*std::max_element(seconds.begin(), seconds.end()), 10.0);
}

} // namespace
} // namespace orvex::dialogs::report
