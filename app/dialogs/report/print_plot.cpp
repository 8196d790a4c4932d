/*
 * Draws a plot with a QPainter: grid, tick labels, axis titles, dashed levels, traces or dots, and
 * a legend. drawPlot maps values linearly from the axis limits to the given area and gets its grid
 * from tickValues. fittedAxis and envelope are steps for the caller to run beforehand: the first
 * derives axis limits from the series, the second thins a long trace without losing its peaks.
 */
#include "dialogs/report/print_plot.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace orvex::dialogs::report {

namespace {

constexpr double kLineWidth = 3.0; // device units at 150 per inch: half a millimetre
constexpr double kDotSize = 3.5;
constexpr double kLabelGap = 8.0;

QFont plotFont(double points, bool bold = false) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// A tick value as few digits as its step needs ("0.25", "-1200", "1.5e+06").
QString tickText(double value, double step) {
    // Ticks are summed step by step, so the one at zero can be a tiny remainder; made exactly 0,
    // it does not print as "-0.0" or with an exponent.
    if (std::abs(value) < step * 1e-9) {
        value = 0.0;
    }
    // The step counts as well, so that zero is written like its neighbours: "0.0" beside "0.5".
    const double magnitude = std::max(std::abs(value), step);
    if (magnitude >= 1e6 || magnitude < 1e-3) {
        return QString::number(value, 'g', 4);
    }
    // A step of 0.5 gives 0.30, rounded up to one decimal; 200 gives a negative number, clamped to
    // none. The small subtraction keeps a step of 0.01 at two decimals when the logarithm comes
    // out slightly above 2.
    const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 6);
    return QString::number(value, 'f', decimals);
}

double stepOf(const std::vector<double>& ticks) {
    return ticks.size() > 1 ? ticks[1] - ticks[0] : 1.0;
}

} // namespace

// Rounds span / wanted up to 1, 2, 5 or 10 times a power of ten. For 0 to 37 with 8 wanted, the
// rough step 4.625 becomes 5 and the ticks run from 0 to 35. The count may differ from the one
// wanted: 0 to 40 gives nine.
std::vector<double> tickValues(double low, double high, int wanted) {
    std::vector<double> ticks;
    const double span = high - low;
    // Written as a negation so that a NaN span is refused too, along with empty and reversed
    // ranges.
    if (!(span > 0.0) || !std::isfinite(span) || wanted < 1) {
        return ticks;
    }
    const double rough = span / wanted;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (step >= rough) {
            break;
        }
    }
    // A billionth of a step of slack at both ends keeps ticks that lie on a limit but miss it by
    // rounding.
    for (double v = std::ceil(low / step - 1e-9) * step; v <= high + step * 1e-9; v += step) {
        ticks.push_back(v);
    }
    return ticks;
}

PlotAxis fittedAxis(QString title, const std::vector<const PlotSeries*>& series, bool alongX) {
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const PlotSeries* s : series) {
        for (const QPointF& p : s->points) {
            const double v = alongX ? p.x() : p.y();
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    // Without points low is still infinite; a plain 0 to 1 axis keeps the plot drawable.
    if (!std::isfinite(low)) {
        return {std::move(title), 0.0, 1.0};
    }
    // Flat data would give an axis without span, and drawPlot divides by the span. Values all at
    // 50 get 45 to 55, all at 0 get -1 to 1.
    if (high - low < 1e-9 * std::max(1.0, std::abs(high))) {
        const double room = std::max(1.0, std::abs(high) * 0.1);
        return {std::move(title), low - room, high + room};
    }
    // Traces use the full width, but get 5 % of air above and below: 0 to 200 becomes -10 to 210.
    const double room = alongX ? 0.0 : (high - low) * 0.05;
    return {std::move(title), low - room, high + room};
}

// Expects the points in order of x. Each run of points in one column is reduced to its first,
// lowest, highest and last point in their original order, so short peaks survive and the line
// still joins up between columns.
std::vector<QPointF> envelope(const std::vector<QPointF>& points, int columns) {
    if (columns < 1 || points.size() <= static_cast<std::size_t>(columns) * 4) {
        return points;
    }
    const double from = points.front().x();
    // With x from 0 to 100 and 10 columns the width is 10, and the point at 100 falls in column
    // 10, one past the others. If all points share one x the width is 0 and they are treated as a
    // single column.
    const double width = (points.back().x() - from) / columns;
    std::vector<QPointF> out;
    out.reserve(static_cast<std::size_t>(columns) * 4);
    std::size_t i = 0;
    while (i < points.size()) {
        const auto column = width > 0.0 ? std::floor((points[i].x() - from) / width) : 0.0;
        std::size_t lowest = i;
        std::size_t highest = i;
        std::size_t last = i;
        for (std::size_t j = i; j < points.size(); ++j) {
            const auto c = width > 0.0 ? std::floor((points[j].x() - from) / width) : 0.0;
            if (c != column) {
                break;
            }
            last = j;
            lowest = points[j].y() < points[lowest].y() ? j : lowest;
            highest = points[j].y() > points[highest].y() ? j : highest;
        }
        // The indices are in ascending order, so duplicates stand side by side and comparing
        // neighbours drops them. A run from 10 to 19 with its highest at 10 and lowest at 17 holds
        // 10, 10, 17, 19 and puts out three points.
        std::array<std::size_t, 4> keep{i, std::min(lowest, highest), std::max(lowest, highest), last};
        for (std::size_t k = 0; k < keep.size(); ++k) {
            if (k == 0 || keep[k] != keep[k - 1]) {
                out.push_back(points[keep[k]]);
            }
        }
        // last is never below i, so the loop always moves on.
        i = last + 1;
    }
    return out;
}

// Paints from back to front: grid, labels, titles, levels, series, legend, frame. Tick labels and
// titles lie outside `area`, so the caller must leave margins for them, and both axes need high
// different from low. The painter's state is restored at the end.
void drawPlot(QPainter& painter, const QRectF& area, const PlotAxis& x, const PlotAxis& y,
              const std::vector<PlotSeries>& series, const std::vector<PlotLevel>& levels) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, Qt::white);
    const auto px = [&](double v) { return area.left() + (v - x.low) / (x.high - x.low) * area.width(); };
    // Device y grows downwards, so values are measured up from the bottom: 2.5 on an axis of 0 to
    // 10, with bottom 500 and height 400, lands at 400.
    const auto py = [&](double v) { return area.bottom() - (v - y.low) / (y.high - y.low) * area.height(); };

    // Grid and tick labels.
    painter.setFont(plotFont(8.5));
    // The legend reuses these metrics, which is why it sets the same font size again.
    const QFontMetricsF metrics(painter.font());
    const std::vector<double> xTicks = tickValues(x.low, x.high, 8);
    const std::vector<double> yTicks = tickValues(y.low, y.high, 6);
    painter.setPen(QPen(QColor(200, 200, 200), 1.0));
    for (const double v : xTicks) {
        painter.drawLine(QPointF(px(v), area.top()), QPointF(px(v), area.bottom()));
    }
    for (const double v : yTicks) {
        painter.drawLine(QPointF(area.left(), py(v)), QPointF(area.right(), py(v)));
    }
    painter.setPen(Qt::black);
    for (const double v : xTicks) {
        const QString text = tickText(v, stepOf(xTicks));
        const double w = metrics.horizontalAdvance(text);
        // Kept within the plot's width, so the end labels stay clear of the other axis' labels.
        const double left = std::clamp(px(v) - w / 2.0 - 2.0, area.left(), area.right() - w - 4.0);
        painter.drawText(QRectF(left, area.bottom() + kLabelGap / 2.0, w + 4.0, metrics.height()),
                         Qt::AlignCenter, text);
    }
    // The widest y label, needed below to place the axis title clear of the labels.
    double labelWidth = 0.0;
    for (const double v : yTicks) {
        const QString text = tickText(v, stepOf(yTicks));
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(text));
        const double top =
            std::clamp(py(v) - metrics.height() / 2.0, area.top(), area.bottom() - metrics.height());
        // The box is simply wide enough at 200 units; the alignment holds the text against the
        // axis.
        if (y.labelsRight) {
            painter.drawText(QRectF(area.right() + kLabelGap, top, 200.0, metrics.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, text);
        } else {
            painter.drawText(QRectF(area.left() - kLabelGap - 200.0, top, 200.0, metrics.height()),
                             Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }
    // Axis titles: below the tick labels, and turned up the side the labels are on.
    painter.setFont(plotFont(9.5, true));
    const QFontMetricsF titleMetrics(painter.font());
    if (!x.title.isEmpty()) {
        painter.drawText(QRectF(area.left(), area.bottom() + kLabelGap + metrics.height(), area.width(),
                                titleMetrics.height() + 4.0),
                         Qt::AlignCenter, x.title);
    }
    painter.save();
    // After the turn, the local x runs up the page and the title box extends to the left of the
    // origin. On the right side the origin is therefore moved out by one more title height.
    painter.translate(y.labelsRight
                          ? area.right() + kLabelGap * 2.0 + labelWidth + 4.0 + titleMetrics.height()
                          : area.left() - kLabelGap * 2.0 - labelWidth - 4.0,
                      area.center().y());
    painter.rotate(-90.0);
    if (!y.title.isEmpty()) {
        painter.drawText(
            QRectF(-area.height() / 2.0, -titleMetrics.height(), area.height(), titleMetrics.height()),
            Qt::AlignCenter, y.title);
    }
    painter.restore();

    // Values beyond the axis limits are cut off at the plot's edge instead of running over the
    // labels.
    painter.setClipRect(area);
    for (const PlotLevel& level : levels) {
        painter.setPen(QPen(level.colour, 2.0, Qt::DashLine));
        painter.drawLine(QPointF(area.left(), py(level.value)), QPointF(area.right(), py(level.value)));
    }
    for (const PlotSeries& s : series) {
        if (s.dots) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(s.colour);
            for (const QPointF& p : s.points) {
                // drawEllipse takes radii, so the dot size is halved.
                painter.drawEllipse(QPointF(px(p.x()), py(p.y())), kDotSize / 2.0, kDotSize / 2.0);
            }
            continue;
        }
        QPainterPath path;
        for (std::size_t i = 0; i < s.points.size(); ++i) {
            const QPointF p(px(s.points[i].x()), py(s.points[i].y()));
            if (i == 0) {
                path.moveTo(p);
            } else {
                path.lineTo(p);
            }
        }
        painter.setPen(QPen(s.colour, kLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    // The frame needs this: its pen is centred on the edge, and clipping would cut off the outer
    // half.
    painter.setClipping(false);

    // Legend in the top left corner, on white so it stays readable over the traces: the series, then
    // the levels (named here rather than on their lines, which may lie close together).
    painter.setFont(plotFont(8.5));
    double legendY = area.top() + 6.0;
    // Each entry moves legendY down for the next one. The 40 added units are the 34 before the
    // text, which hold the line sample, and 6 after it.
    const auto legendEntry = [&](const QString& text, const QPen& pen) {
        const double w = metrics.horizontalAdvance(text) + 40.0;
        const QRectF box(area.left() + 6.0, legendY, w, metrics.height() + 4.0);
        painter.fillRect(box, QColor(255, 255, 255, 230));
        painter.setPen(pen);
        painter.drawLine(QPointF(box.left() + 4.0, box.center().y()),
                         QPointF(box.left() + 28.0, box.center().y()));
        painter.setPen(Qt::black);
        painter.drawText(box.adjusted(34.0, 0.0, 0.0, 0.0), Qt::AlignLeft | Qt::AlignVCenter, text);
        legendY += box.height() + 2.0;
    };
    for (const PlotSeries& s : series) {
        if (!s.legend.isEmpty()) {
            legendEntry(s.legend, QPen(s.colour, kLineWidth));
        }
    }
    for (const PlotLevel& level : levels) {
        if (!level.name.isEmpty()) {
            legendEntry(level.name, QPen(level.colour, 2.0, Qt::DashLine));
        }
    }
    painter.setPen(QPen(Qt::black, 1.5));
    // A series of dots leaves its brush set, and drawRect would then fill the whole plot with that
    // colour.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
    painter.restore();
}

} // namespace orvex::dialogs::report
