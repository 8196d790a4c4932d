#include "dialogs/report/report_pdf.h"

#include "core/safe_file.h"
#include "dialogs/report/report_pictures.h"
#include "dialogs/report/report_texts.h"
#include "eval/alignment/measurement_verdict.h"
#include "link/measurement/measurement.h"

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
constexpr double kLabelWidth = 300.0;
// The figure with its labels; the plot itself is the square at its left, the labels right and below.
const QRectF kLissajousRect(790.0, 330.0, 360.0, 360.0);
const QRectF kLissajousPlot(800.0, 330.0, 300.0, 300.0);
// The time plots of page 2: full width less their labels, stacked.
constexpr double kTimePlotLeft = kMargin + 110.0;
constexpr double kTimePlotHeight = 260.0;
constexpr double kTimePlotPitch = kTimePlotHeight + 115.0;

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

void caption(QPainter& painter, const QRectF& plot, const QString& text) {
    painter.setFont(font(10, true));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(plot.left(), plot.top() - 34.0, kPageWidth - kMargin - plot.left(), 30.0),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
}

QColor overallColour(const QString& overall) {
    if (overall == QLatin1String("PASS")) {
        return {0, 140, 60};
    }
    if (overall == QLatin1String("WARN")) {
        return {200, 150, 0};
    }
    if (overall == QLatin1String("NOT JUDGED")) {
        return {110, 110, 110};
    }
    return {200, 30, 30};
}

void firstPage(QPainter& painter, QPagedPaintDevice& device, const ReportContent& content,
               const alignment::MeasurementVerdict& verdict) {
    PageWriter page(painter, device);
    painter.setPen(Qt::black);
    painter.setFont(font(20, true));
    painter.drawText(QRectF(kMargin, page.y, 700.0, 50.0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Encoder Installation Report"));
    // The overall verdict in large type, where the eye lands first.
    const QString overall = overallText(verdict);
    const QRectF verdictRect(kLissajousRect.left(), kMargin - 10.0, kLissajousRect.width(), 120.0);
    painter.fillRect(verdictRect, overallColour(overall));
    painter.setPen(Qt::white);
    painter.setFont(font(overall.size() > 4 ? 30 : 44, true));
    painter.drawText(verdictRect, Qt::AlignCenter, overall);
    painter.setPen(Qt::black);
    page.y += 60.0;

    // Drawn before the facts: a long note may carry them onto the next page, the figure stays on this one.
    caption(painter, kLissajousRect, QStringLiteral("Lissajous figure (% FS)"));
    drawLissajous(painter, kLissajousPlot, content.encoderSignal.get());

    const double leftWidth = kLissajousRect.left() - kMargin - 30.0;
    page.heading(QStringLiteral("Installation"));
    page.fields(headerFields(content), leftWidth);
    page.heading(QStringLiteral("Electronics"));
    page.fields(electronicsFields(content), leftWidth);
    page.heading(QStringLiteral("Settings"));
    page.fields(settingsFields(content), leftWidth);
    page.heading(QStringLiteral("Measurements"));
    page.fields(measurementFields(content), leftWidth);

    std::vector<QStringList> rows{{QStringLiteral("Quantity"), QStringLiteral("Worst value"),
                                   QStringLiteral("Pass"), QStringLiteral("Warn"), QStringLiteral("Result"),
                                   QStringLiteral("Where")}};
    for (const AlignmentRow& row : alignmentRows(verdict, content.settings.units)) {
        rows.push_back({row.quantity, row.value, row.pass, row.warn, row.grade, row.where});
    }
    if (rows.size() == 1) {
        rows.push_back(
            {QStringLiteral("No alignment data: acquire the encoder signal and signal strength first")});
    }
    // Why it did not pass, beside the table: what the rows alone cannot show (a corrupted line, a
    // dropout, a capture too short or starved).
    const QStringList reasons = reasonLines(verdict);
    // Heading and table stay together on one page.
    page.makeRoom(54.0 + static_cast<double>(rows.size()) * (kRowHeight - 2.0) + 10.0 + kRowHeight);
    page.heading(QStringLiteral("Alignment"));
    page.table(rows, {0.0, 270.0, 410.0, 590.0, 770.0, 850.0});
    page.y += 10.0;
    std::vector<Field> findings;
    for (const QString& reason : reasons) {
        findings.push_back({QStringLiteral("Finding"), reason});
    }
    page.fields(findings, kPageWidth - 2 * kMargin);
    page.makeRoom(kRowHeight);
    painter.setFont(font(9));
    painter.drawText(
        QRectF(kMargin, page.y, kPageWidth - 2 * kMargin, kRowHeight), Qt::AlignLeft,
        QStringLiteral("Overall: %1 (each quantity at its worst stretch of the whole measurement; "
                       "FS = full scale of one A/D channel)")
            .arg(overall));
}

void secondPage(QPainter& painter, QPagedPaintDevice& device, const ReportContent& content) {
    const plot::UnitScale units{content.settings.interpolationScale, content.settings.unitsPerCount};
    const QString& unit = content.settings.units;
    const double width = kPageWidth - kMargin - kTimePlotLeft;
    QRectF plot(kTimePlotLeft, kMargin + 40.0, width, kTimePlotHeight);
    caption(painter, plot, QStringLiteral("Signal strength along the travel"));
    drawStrengthAlongTravel(painter, plot, content.signalStrength.get(), units, unit, content.limits);
    plot.translate(0.0, kTimePlotPitch);
    caption(painter, plot, QStringLiteral("Position against time"));
    drawPositionAgainstTime(painter, plot, content.positionVelocity.get(), units, unit);
    plot.translate(0.0, kTimePlotPitch);
    caption(painter, plot, QStringLiteral("Velocity against time"));
    drawVelocityAgainstTime(painter, plot, content.positionVelocity.get(), units, unit);

    PageWriter page(painter, device);
    page.y = plot.bottom() + 70.0;
    page.heading(QStringLiteral("Alarm history"));
    std::vector<QStringList> rows{
        {QStringLiteral("Kind"), QStringLiteral("Count"), QStringLiteral("First"), QStringLiteral("Last")}};
    for (const AlarmSummary& alarm : condenseAlarms(content.alarmLines)) {
        rows.push_back({alarm.kind, QString::number(alarm.count), alarm.first, alarm.last});
    }
    page.table(rows, {0.0, 220.0, 330.0, 700.0});

    // Signed by hand on the printed page: the operator named, a line to sign on and the date.
    page.makeRoom(54.0 + 3.0 * kRowHeight + 60.0);
    page.heading(QStringLiteral("Sign-off"));
    painter.setFont(font(10));
    const QString name =
        content.details.operatorName.isEmpty() ? QStringLiteral("Operator") : content.details.operatorName;
    const double lineY = page.y + 70.0;
    painter.setPen(QPen(Qt::black, 2.0));
    painter.drawLine(QPointF(kMargin, lineY), QPointF(kMargin + 560.0, lineY));
    painter.drawLine(QPointF(kMargin + 700.0, lineY), QPointF(kPageWidth - kMargin, lineY));
    painter.drawText(QRectF(kMargin, lineY + 6.0, 560.0, kRowHeight), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Signature: ") + name);
    painter.drawText(QRectF(kMargin + 700.0, lineY + 6.0, kPageWidth - 2 * kMargin - 700.0, kRowHeight),
                     Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Date"));
}

} // namespace

QRectF lissajousFrame() {
    return {kLissajousRect.left() / kPageWidth, kLissajousRect.top() / kPageHeight,
            kLissajousRect.width() / kPageWidth, kLissajousRect.height() / kPageHeight};
}

QRectF lissajousArea() {
    return {kLissajousPlot.left() / kPageWidth, kLissajousPlot.top() / kPageHeight,
            kLissajousPlot.width() / kPageWidth, kLissajousPlot.height() / kPageHeight};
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
        const alignment::MeasurementVerdict verdict = judgeReport(content);
        firstPage(painter, writer, content, verdict);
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
