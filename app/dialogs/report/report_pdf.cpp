#include "dialogs/report/report_pdf.h"

#include "core/safe_file.h"
#include "dialogs/report/report_pictures.h"
#include "dialogs/report/report_texts.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>

namespace orvex::dialogs::report {

namespace {

// A4 at 150 dots per inch, in the writer's device pixels.
constexpr int kDpi = 150;
constexpr double kPageWidth = 1240.0;
constexpr double kPageHeight = 1754.0;
constexpr double kMargin = 90.0;
constexpr double kRowHeight = 30.0;
constexpr double kLabelWidth = 260.0;
const QRectF kLissajousRect(790.0, 330.0, 360.0, 360.0);

QFont font(double points, bool bold = false) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Writes rows from the top of the page down and starts a new page when the next block would run
// past the bottom margin, so a long note or name is printed whole instead of cut off.
class PageWriter {
public:
    PageWriter(QPainter& painter, QPagedPaintDevice& device) : p_(painter), device_(device) {}

    double y = kMargin;

    void heading(const QString& text) {
        // A heading is kept with the first row below it.
        makeRoom(14.0 + 40.0 + kRowHeight);
        y += 14.0;
        p_.setFont(font(13, true));
        p_.drawText(QRectF(kMargin, y, kPageWidth - 2 * kMargin, 36.0), Qt::AlignLeft | Qt::AlignVCenter,
                    text);
        y += 40.0;
    }

    // Label and value rows; a value takes as many lines as it needs, continued on the next page.
    void fields(const std::vector<Field>& fields, double width) {
        const double valueLeft = kMargin + kLabelWidth;
        for (const Field& field : fields) {
            p_.setFont(font(10));
            QString text = field.value;
            text.replace(QLatin1Char('\n'), QChar::LineSeparator); // a note's own line breaks
            QTextLayout layout(text, p_.font(), p_.device());
            breakLines(layout, width - kLabelWidth);
            const int lineCount = layout.lineCount();
            const double firstLine = lineCount > 0 ? layout.lineAt(0).height() : 0.0;
            makeRoom(std::max(kRowHeight, firstLine + 8.0));
            const double labelTop = y;
            p_.setFont(font(10, true));
            p_.drawText(QRectF(kMargin, y, kLabelWidth, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                        field.label + QLatin1Char(':'));
            p_.setFont(font(10));
            for (int i = 0; i < lineCount; ++i) {
                const QTextLine line = layout.lineAt(i);
                makeRoom(line.height() + 8.0);
                line.draw(&p_, QPointF(valueLeft, y));
                y += line.height();
            }
            // One row at least; the space below the last line as a single row has it.
            y = std::max(y + 8.0, (y < labelTop ? kMargin : labelTop) + kRowHeight);
        }
    }

    // Columns at the given x offsets from the margin; the first row bold.
    void table(const std::vector<QStringList>& rows, const std::vector<double>& columns) {
        // A table is short: it moves to the next page whole rather than being split.
        makeRoom(static_cast<double>(rows.size()) * (kRowHeight - 2.0));
        bool first = true;
        for (const QStringList& row : rows) {
            p_.setFont(font(first ? 9.5 : 9.5, first));
            for (qsizetype i = 0; i < row.size() && i < static_cast<qsizetype>(columns.size()); ++i) {
                const double left = kMargin + columns[static_cast<std::size_t>(i)];
                const double right = static_cast<std::size_t>(i + 1) < columns.size()
                                         ? kMargin + columns[static_cast<std::size_t>(i + 1)]
                                         : kPageWidth - kMargin;
                p_.drawText(QRectF(left, y, right - left - 6.0, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                            row[i]);
            }
            y += kRowHeight - 2.0;
            first = false;
        }
    }

    // Starts a new page unless `height` still fits above the bottom margin. A block taller than a
    // whole page goes on a fresh page and runs past it; no text the report holds is that long.
    void makeRoom(double height) {
        if (y + height > kPageHeight - kMargin && y > kMargin) {
            device_.newPage();
            y = kMargin;
        }
    }

private:
    // Breaks `layout` into lines of at most `width`: at word boundaries where the words fit, anywhere
    // inside a word longer than the line. Each line is placed at its own origin.
    static void breakLines(QTextLayout& layout, double width) {
        QTextOption wrap(Qt::AlignLeft);
        wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(wrap);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0.0, 0.0));
        }
        layout.endLayout();
    }

    QPainter& p_;
    QPagedPaintDevice& device_;
};

// A plot image with its axis end values around it.
void drawPicture(QPainter& painter, const Picture& picture, const QRectF& target, const QString& caption) {
    painter.setFont(font(10, true));
    painter.drawText(QRectF(target.left(), target.top() - 34.0, kPageWidth - kMargin - target.left(), 30.0),
                     Qt::AlignLeft | Qt::AlignVCenter, caption);
    painter.drawImage(target, picture.image);
    painter.setPen(Qt::black);
    painter.drawRect(target);
    painter.setFont(font(8));
    const double labelWidth = 120.0;
    const QRectF below(target.left(), target.bottom() + 4.0, target.width(), 24.0);
    painter.drawText(below, Qt::AlignLeft | Qt::AlignTop, picture.x[0]);
    painter.drawText(below, Qt::AlignHCenter | Qt::AlignTop, picture.x[2]);
    painter.drawText(below, Qt::AlignRight | Qt::AlignTop, picture.x[4]);
    const auto side = [&](const std::array<QString, 5>& texts, double left, Qt::Alignment align) {
        for (std::size_t i = 0; i < texts.size(); i += 4) {
            const double y = i == 0 ? target.top() : target.bottom() - 20.0;
            painter.drawText(QRectF(left, y, labelWidth, 20.0), static_cast<int>(align | Qt::AlignVCenter),
                             texts[i]);
        }
    };
    side(picture.left, target.left() - labelWidth - 6.0, Qt::AlignRight);
    side(picture.right, target.right() + 6.0, Qt::AlignLeft);
}

void firstPage(QPainter& painter, QPagedPaintDevice& device, const ReportContent& content,
               const AlignmentResult& alignment) {
    PageWriter page(painter, device);
    painter.setPen(Qt::black);
    painter.setFont(font(20, true));
    painter.drawText(QRectF(kMargin, page.y, 700.0, 50.0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Encoder Installation Report"));
    // The overall verdict in large type, where the eye lands first.
    const QString overall = overallText(alignment);
    const QRectF verdictRect(kLissajousRect.left(), kMargin - 10.0, kLissajousRect.width(), 120.0);
    painter.fillRect(verdictRect,
                     overall == QLatin1String("PASS") ? QColor(0, 140, 60) : QColor(200, 30, 30));
    painter.setPen(Qt::white);
    painter.setFont(font(44, true));
    painter.drawText(verdictRect, Qt::AlignCenter, overall);
    painter.setPen(Qt::black);
    page.y += 60.0;

    // Drawn before the facts: a long note may carry them onto the next page, the figure stays on this one.
    drawPicture(painter, lissajousPicture(content.encoderSignal), kLissajousRect,
                QStringLiteral("Encoder signal (Lissajous figure)"));

    const double leftWidth = kLissajousRect.left() - kMargin - 30.0;
    page.heading(QStringLiteral("Installation"));
    page.fields(headerFields(content), leftWidth);
    page.heading(QStringLiteral("Electronics"));
    page.fields(electronicsFields(content), leftWidth);
    page.heading(QStringLiteral("Settings"));
    page.fields(settingsFields(content), leftWidth);

    std::vector<QStringList> rows{{QStringLiteral("Quantity"), QStringLiteral("Value"),
                                   QStringLiteral("Pass"), QStringLiteral("Warn"), QStringLiteral("Result")}};
    for (const AlignmentRow& row : alignmentRows(alignment.verdict)) {
        rows.push_back({row.quantity, row.value, row.pass, row.warn, row.grade});
    }
    // A figure that could not be measured fails the report: its row and the reason say so, where
    // the rows of the sweep alone would all read PASS.
    const QString unmeasured = unmeasuredSignalText(alignment);
    if (!unmeasured.isEmpty()) {
        rows.insert(rows.begin() + 1,
                    {QStringLiteral("Encoder signal figure"), QStringLiteral("not measured"), QString(),
                     QString(), QStringLiteral("FAIL")});
    } else if (rows.size() == 1) {
        rows.push_back(
            {QStringLiteral("No alignment data: acquire the encoder signal and signal strength first")});
    }
    const double reasonHeight = unmeasured.isEmpty() ? 0.0 : kRowHeight;
    // Heading, table and the lines below it stay together on one page.
    page.makeRoom(54.0 + static_cast<double>(rows.size()) * (kRowHeight - 2.0) + 10.0 + reasonHeight +
                  kRowHeight);
    page.heading(QStringLiteral("Alignment"));
    page.table(rows, {0.0, 330.0, 500.0, 700.0, 930.0});
    painter.setFont(font(9));
    page.y += 10.0;
    if (!unmeasured.isEmpty()) {
        painter.drawText(QRectF(kMargin, page.y, kPageWidth - 2 * kMargin, kRowHeight), Qt::AlignLeft,
                         unmeasured);
        page.y += reasonHeight;
    }
    painter.drawText(
        QRectF(kMargin, page.y, kPageWidth - 2 * kMargin, kRowHeight), Qt::AlignLeft,
        QStringLiteral("Overall: %1 (a warning still passes; FS = full scale of one A/D channel)")
            .arg(overall));
}

void secondPage(QPainter& painter, QPagedPaintDevice& device, const ReportContent& content) {
    const plot::UnitScale units{content.settings.interpolationScale, content.settings.unitsPerCount};
    const QRectF strengthRect(kMargin + 130.0, 160.0, 600.0, 480.0);
    drawPicture(painter, strengthPicture(content.signalStrength, units), strengthRect,
                QStringLiteral("Signal strength (%) along the travel, position in ") +
                    content.settings.units);
    // Legend of the band lines, beside the graph.
    painter.setFont(font(9));
    double legendY = strengthRect.top() + 60.0;
    const auto lines = gaugeBandLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const BandLine& line = lines[i];
        painter.setPen(QPen(bandLineColour(i), 3, Qt::DashLine));
        painter.drawLine(QPointF(strengthRect.right() + 90.0, legendY + 12.0),
                         QPointF(strengthRect.right() + 125.0, legendY + 12.0));
        painter.setPen(Qt::black);
        painter.drawText(
            QRectF(strengthRect.right() + 130.0, legendY, 260.0, 24.0), Qt::AlignLeft,
            QStringLiteral("%1 above %2 %").arg(QString::fromLatin1(line.name)).arg(line.percent, 0, 'f', 1));
        legendY += 26.0;
    }
    const QRectF positionRect(kMargin + 130.0, 760.0, 600.0, 480.0);
    drawPicture(painter, positionPicture(content.positionVelocity, units), positionRect,
                QStringLiteral("Position (lime, ") + content.settings.units +
                    QStringLiteral(") and velocity (red, ") + content.settings.units +
                    QStringLiteral("/s) against time in seconds"));

    PageWriter page(painter, device);
    page.y = positionRect.bottom() + 50.0;
    page.heading(QStringLiteral("Alarm history"));
    std::vector<QStringList> rows{
        {QStringLiteral("Kind"), QStringLiteral("Count"), QStringLiteral("First"), QStringLiteral("Last")}};
    for (const AlarmSummary& alarm : condenseAlarms(content.alarmLines)) {
        rows.push_back({alarm.kind, QString::number(alarm.count), alarm.first, alarm.last});
    }
    page.table(rows, {0.0, 220.0, 330.0, 700.0});
}

} // namespace

QRectF lissajousArea() {
    return {kLissajousRect.left() / kPageWidth, kLissajousRect.top() / kPageHeight,
            kLissajousRect.width() / kPageWidth, kLissajousRect.height() / kPageHeight};
}

std::optional<QByteArray> reportPdfBytes(const ReportContent& content, QString& error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kDpi);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        writer.setTitle(QStringLiteral("Encoder Installation Report ") + content.details.axis);
        writer.setCreator(content.programVersion);
        QPainter painter;
        if (!painter.begin(&writer)) {
            error = QStringLiteral("the PDF could not be started");
            return std::nullopt;
        }
        const AlignmentResult alignment = analyseRings(content);
        firstPage(painter, writer, content, alignment);
        writer.newPage();
        secondPage(painter, writer, content);
        painter.end();
    }
    return bytes;
}

bool writeReportPdf(const QString& path, const ReportContent& content, QString& error) {
    // Drawn whole first, then saved beside the target and renamed into place: a failed report leaves
    // no half file, and a link at the target is replaced, not written through.
    const auto bytes = reportPdfBytes(content, error);
    if (!bytes) {
        return false;
    }
    error = core::saveFileReplacing(path, *bytes);
    return error.isEmpty();
}

} // namespace orvex::dialogs::report
