// The report's facts printed whole: a long note, a long name and a word longer than its column come
// out in the PDF word for word, no text is drawn over other text, and nothing runs off a page. Read
// back with poppler's pdftotext, whose -bbox output gives every word with its box on its page.
#include "dialogs/report/report_pdf.h"
#include "measurement_fixtures.h"
#include "pdf_reading.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <tuple>
#include <vector>

namespace orvex::dialogs::report {
namespace {

using test::PdfWords;
using Word = test::PdfWord;

// Writes one PDF per case and checks the words read back from it in two passes. The first gathers
// the words of the values' column in reading order, joins them and looks for each fact in the
// result, so it does not matter where a value wraps. The second takes every word of the document,
// plot labels included, and compares its box with its page and with the other words' boxes.
QString withoutSpaces(QString text) {
    // The column is joined without separators, so the expected fact must lose its blanks and line
    // breaks too: "Mill 3 X" is looked for as "Mill3X".
    return text.remove(QRegularExpression(QStringLiteral(R"(\s)")));
}

ReportContent contentWith(const ReportDetails& details) {
    ReportContent content;
    // The test finds the values' column by the first word starting with "2026-", so this year and
    // that prefix must change together.
    content.created = QDateTime(QDate(2026, 12, 18), QTime(9, 30));
    content.details = details;
    content.programVersion = QStringLiteral("Orvex Software for Z4700 2.0.2.29");
    content.libraryVersion = QStringLiteral("zecmds interface 16");
    content.settings.units = QStringLiteral("mm");
    content.settings.grating = QStringLiteral("19.05mm - 10,000 CPR at x4 interp");
    content.settings.resolutionText = QStringLiteral("0.0005 mm");
    // Pictures with their labels, which must not run into the facts either.
    const auto origin = test::liveOrigin(QStringLiteral("COM3"), 1);
    content.encoderSignal = test::encoderMeasurement(origin, content.created);
    content.signalStrength = test::strengthMeasurement(origin, content.created);
    content.positionVelocity = test::positionMeasurement(origin, content.created);
    return content;
}

struct LayoutCase {
    const char* name;
    ReportDetails details;
};

// Numbered lines joined by line breaks, with none after the last. As each number differs, a
// paragraph lost or printed out of order at a page break cannot be hidden by a similar one.
QString paragraphs(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) {
        lines << QStringLiteral("Step %1: loosened the read head, shimmed it by 0.05 mm, checked the "
                                "figure at both ends of the travel and tightened it again.")
                     .arg(i);
    }
    return lines.join(QLatin1Char('\n'));
}

TEST(ReportPdfLayout, EveryFactIsPrintedWholeWithoutOverlapOrRunningOffThePage) {
    const LayoutCase cases[] = {
        {"a short note",
         {QStringLiteral("Jane Doe"), QStringLiteral("Mill 3 X"), QStringLiteral("Shim 0.05 mm"),
          QStringLiteral("ENC-4711"), QStringLiteral("ZE-0815")}},
        {"a note of five lines and a long name",
         {QStringLiteral("Maximilian Alexander Featherstonehaugh-Worthington the Third"),
          QStringLiteral("Line 7 / Gantry X-axis: upper carriage, left side (station 12)"),
          QStringLiteral("Mounted the read head with a 0.8 mm shim; adjusted yaw twice. Customer asked to "
                         "recheck after the thermal run tomorrow morning at 6, please call the plant "
                         "engineer first. Cable tied along the carriage."),
          QStringLiteral("RGH24-Y30A00A / 1234567-A (replacement head, scale 2 of 3)"),
          QStringLiteral("ZE70x-00081542-rev.C")}},
        {"a word longer than its column",
         {QStringLiteral("J. Doe"),
          QStringLiteral("Station12/GantryX/UpperCarriage/LeftSide/ReadHeadMountB/SecondAttempt"),
          QStringLiteral("ok"), QStringLiteral("SERIAL0123456789ABCDEF0123456789ABCDEF0123456789"),
          QString()}},
        {"a note longer than the first page holds",
         {QStringLiteral("J. Doe"), QStringLiteral("Mill 3 X"), paragraphs(30), QString(), QString()}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no case can read the PDF of the one before.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("report.pdf"));
        QString error;
        ASSERT_TRUE(writeReportPdf(path, contentWith(c.details), error)) << error.toStdString();
        const PdfWords pdf = test::pdfWords(path);
        // Also guards the use of the first page's width below.
        ASSERT_GE(pdf.pages.size(), 2u);

        // The values' column: from the first value (the date) to the Lissajous figure, on every page.
        const auto date = std::find_if(pdf.words.begin(), pdf.words.end(), [](const Word& w) {
            return w.text.startsWith(QStringLiteral("2026-"));
        });
        ASSERT_NE(date, pdf.words.end());
        const double left = date->box.left() - 1.0;
        // The frame's left edge is a fraction of the page width: 0.6 on a page 600 wide would give
        // 360. The first page's limits serve for the later pages as well.
        const double right = lissajousFrame().left() * pdf.pages[0].width();
        std::vector<Word> column;
        // A word reaching past either limit is left out whole, so a value that runs into the
        // figure shows up below as not printed.
        std::copy_if(pdf.words.begin(), pdf.words.end(), std::back_inserter(column),
                     [&](const Word& w) { return w.box.left() >= left && w.box.right() <= right; });
        // Read as printed: page by page, line by line, left to right.
        const auto order = [](const Word& w) {
            // Tops are rounded because words on one line can differ slightly: 99.8 and 100.2 both
            // become 100, and the left edge then decides. Unrounded, the word at 99.8 would come
            // first wherever it stood on the line.
            return std::tuple(w.page, std::lround(w.box.top()), w.box.left());
        };
        std::sort(column.begin(), column.end(),
                  [&](const Word& a, const Word& b) { return order(a) < order(b); });
        QString values;
        for (const Word& w : column) {
            // With nothing put between the pieces, a serial number broken into "SERIAL0123" and
            // "456789" reads as one again.
            values += w.text;
        }
        for (const QString& fact : {c.details.operatorName, c.details.axis, c.details.note,
                                    c.details.encoderSerial, c.details.electronicsSerial}) {
            // The fact must be found in one unbroken run, so a foreign word between two of its
            // lines fails the check too. An empty fact passes, since any text contains it.
            EXPECT_TRUE(values.contains(withoutSpaces(fact)))
                << "not printed whole in its column: " << fact.toStdString()
                << "\nprinted: " << values.toStdString();
        }

        for (std::size_t i = 0; i < pdf.words.size(); ++i) {
            const Word& a = pdf.words[i];
            // Pages count from zero here and from one in the messages.
            const QSizeF page = pdf.pages[static_cast<std::size_t>(a.page)];
            EXPECT_TRUE(QRectF(QPointF(0, 0), page).contains(a.box))
                << a.text.toStdString() << " runs off page " << a.page + 1;
            // Starting after i compares each pair once and no word with itself.
            for (std::size_t j = i + 1; j < pdf.words.size(); ++j) {
                const Word& b = pdf.words[j];
                // A little shrunk: boxes of neighbouring lines may touch.
                const QRectF overlap = a.box.adjusted(1, 1, -1, -1) & b.box.adjusted(1, 1, -1, -1);
                // Boxes are measured on their own page, so equal positions on different pages are
                // no overlap. Shrinking by 1 turns heights 100 to 110 and 109 to 120 into 101 to
                // 109 and 110 to 119, which no longer meet.
                EXPECT_FALSE(a.page == b.page && !overlap.isEmpty())
                    << a.text.toStdString() << " is drawn over " << b.text.toStdString() << " on page "
                    << a.page + 1;
            }
        }
    }
}

} // namespace
} // namespace orvex::dialogs::report
