/*
 * Turns a measurement's records into point series and hands them with their axes to drawPlot. The
 * Lissajous figure thins its records by a fixed stride, while the traces along position or time
 * keep every record until envelope reduces them to columns. Counts pass through unitsOf and A/D
 * values through percent before they become points. A null or empty measurement takes the same
 * path with an empty series, so its axes are still drawn and nothingMeasured then writes its
 * message over them.
 */
#include "dialogs/report/report_pictures.h"

#include "dialogs/report/print_plot.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace orvex::dialogs::report {

namespace {

// Points a figure keeps: enough to show its every part, few enough for a small, quick PDF.
constexpr std::size_t kFigurePoints = 6000;
// Handed to envelope by the traces whose x only grows. The Lissajous figure circles back over the
// same x, so it is thinned by strideFor instead.
constexpr int kColumns = 700;

const QColor kRaw(0, 90, 200);
const QColor kProcessed(210, 40, 40);
const QColor kTrace(0, 110, 40);

double percent(double adUnits) {
    return alignment::percentOfFullScale(adUnits);
}

// Every k-th record, evenly over the whole measurement, so that one of millions keeps kFigurePoints.
std::size_t strideFor(std::size_t count) {
    // Division rounded up, so the kept points never exceed kFigurePoints: 6000 records give stride
    // 1, 6001 give stride 2 and thus 3001 points. An empty log would give 0, which the lower bound
    // of 1 lifts to a usable loop step.
    return std::max<std::size_t>(1, (count + kFigurePoints - 1) / kFigurePoints);
}

// Both scale factors are widened before they are multiplied, so the product is formed in double
// precision.
double unitsOf(double counts, const plot::UnitScale& scale) {
    return counts * static_cast<double>(scale.interpolationScale) * static_cast<double>(scale.unitsPerCount);
}

// The painter is shared with the rest of the page, so save and restore keep this font and pen from
// reaching whatever is drawn next.
void nothingMeasured(QPainter& painter, const QRectF& area, const QString& what) {
    painter.save();
    painter.setFont(QFont(QStringLiteral("Liberation Sans"), 10));
    painter.setPen(Qt::black);
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("No %1 measurement").arg(what));
    painter.restore();
}

} // namespace

// Each kept record adds one point to both series, so the raw and the processed figure always cover
// the same records.
void drawLissajous(QPainter& painter, const QRectF& area, const link::Measurement* encoder) {
    PlotSeries raw{{}, kRaw, true, QStringLiteral("xAD, yAD (raw)")};
    PlotSeries processed{{}, kProcessed, true, QStringLiteral("processed")};
    if (encoder != nullptr) {
        const auto& log = encoder->encoder();
        const std::size_t count = log.size();
        const std::size_t stride = strideFor(count);
        for (std::size_t i = 0; i < count; i += stride) {
            const link::EncoderSample& s = log[i];
            raw.points.emplace_back(percent(alignment::adReading(s.xAD)),
                                    percent(alignment::adReading(s.yAD)));
            const double radius = percent(alignment::processedRadius(s.mag));
            const double turn = 2.0 * M_PI * alignment::angleTurns(s.angle);
            // From polar to plot coordinates: radius 80 at a quarter turn lands at (0, 80).
            processed.points.emplace_back(radius * std::cos(turn), radius * std::sin(turn));
        }
    }
    // The axes are named in the caption: the figure stands beside the facts, whose lines its labels
    // must leave alone.
    const PlotAxis x{{}, -100.0, 100.0};
    // Both axes are fixed at -100 to 100 rather than fitted, so figures from different reports can
    // be compared by eye.
    const PlotAxis y{{}, -100.0, 100.0, true};
    drawPlot(painter, area, x, y, {raw, processed});
    if (raw.points.empty()) {
        nothingMeasured(painter, area, QStringLiteral("encoder signal"));
    }
}

void drawStrengthAlongTravel(QPainter& painter, const QRectF& area, const link::Measurement* strength,
                             const plot::UnitScale& scale, const QString& units,
                             const alignment::Limits& limits) {
    PlotSeries trace{{}, kTrace, true, {}};
    if (strength != nullptr) {
        const auto& log = strength->strength();
        const std::size_t count = log.size();
        std::vector<std::pair<double, double>> points;
        points.reserve(count);
        // The level is the length of the A/D vector: readings of 30 % and 40 % give 50 %.
        for (std::size_t i = 0; i < count; ++i) {
            const link::StrengthSample& s = log[i];
            points.emplace_back(unitsOf(s.position, scale), percent(std::hypot(alignment::adReading(s.xAD),
                                                                               alignment::adReading(s.yAD))));
        }
        // Along the travel, whatever way it was swept: reduced per column so a weak spot stays.
        std::sort(points.begin(), points.end());
        // The sort works on pairs because QPointF has no ordering of its own. Records at the same
        // position end up ordered by level, and the result is copied into the point type that
        // envelope takes.
        std::vector<QPointF> sorted;
        sorted.reserve(points.size());
        for (const auto& [position, level] : points) {
            sorted.emplace_back(position, level);
        }
        trace.points = envelope(sorted, kColumns);
    }
    const PlotAxis x = fittedAxis(QStringLiteral("Position (%1)").arg(units), {&trace}, true);
    const PlotAxis y{QStringLiteral("Signal (% of full scale)"), 0.0, 100.0};
    // The upper line comes from the signalMax band, the two lower ones from signalMin. A minimum
    // between the "pass above" and "fail below" lines is neither a pass nor a fail.
    const std::vector<PlotLevel> levels{
        {limits.signalMax.passHigh, QColor(200, 120, 0),
         QStringLiteral("pass below %1 %").arg(limits.signalMax.passHigh, 0, 'f', 1)},
        {limits.signalMin.passLow, QColor(0, 140, 60),
         QStringLiteral("pass above %1 %").arg(limits.signalMin.passLow, 0, 'f', 1)},
        {limits.signalMin.warnLow, QColor(200, 30, 30),
         QStringLiteral("fail below %1 %").arg(limits.signalMin.warnLow, 0, 'f', 1)},
    };
    drawPlot(painter, area, x, y, {trace}, levels);
    if (trace.points.empty()) {
        nothingMeasured(painter, area, QStringLiteral("signal strength"));
    }
}

namespace {

// Shared by the position and velocity plots, which differ only in `title` and in `value`, the
// function that turns a record into its y. Points stay in record order; unlike the strength plot,
// nothing is sorted here.
template <typename Value>
void drawAgainstTime(QPainter& painter, const QRectF& area, const link::Measurement* position,
                     const QString& title, Value value) {
    PlotSeries trace{{}, kTrace, false, {}};
    if (position != nullptr) {
        const auto& log = position->position();
        const std::size_t count = log.size();
        std::vector<QPointF> points;
        points.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            points.emplace_back(log[i].t, value(log[i]));
        }
        trace.points = envelope(points, kColumns);
    }
    drawPlot(painter, area,
             fittedAxis(QStringLiteral("Time (s since the measurement's start)"), {&trace}, true),
             fittedAxis(title, {&trace}, false), {trace});
    if (trace.points.empty()) {
        nothingMeasured(painter, area, QStringLiteral("position and velocity"));
    }
}

} // namespace

void drawPositionAgainstTime(QPainter& painter, const QRectF& area, const link::Measurement* position,
                             const plot::UnitScale& scale, const QString& units) {
    drawAgainstTime(painter, area, position, QStringLiteral("Position (%1)").arg(units),
                    [&](const link::PositionSample& s) { return unitsOf(s.position, scale); });
}

void drawVelocityAgainstTime(QPainter& painter, const QRectF& area, const link::Measurement* position,
                             const plot::UnitScale& scale, const QString& units) {
    // The velocity is scaled by the same factor as a position, so counts per second become units
    // per second. The lambda holds `scale` by reference, which is enough because it is used only
    // during this call.
    drawAgainstTime(
        painter, area, position, QStringLiteral("Velocity (%1/s)").arg(units),
        [&](const link::PositionSample& s) { return unitsOf(static_cast<double>(s.velocity), scale); });
}

} // namespace orvex::dialogs::report
