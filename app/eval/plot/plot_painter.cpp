#include "eval/plot/plot_painter.h"

#include "eval/plot/plot_colours.h"
#include "eval/plot/segment_clip.h"

#include <QPen>
#include <algorithm>
#include <cmath>

namespace orvex::plot {

namespace {

// Segments are cut to the image widened by this margin. Inside it the painter draws the exact line;
// only the invisible part beyond it is shortened.
constexpr double kSegmentMargin = 1024.0;

// More changed rectangles than this are reported as their bounding rectangle.
constexpr std::size_t kMaxReportedRects = 64;

// Calls report(rect) for each run of pixels in `line` (one pixel wide or high, inside the image) that
// are not `colour`: the pixels that painting the line in that colour changes. Returns false when the
// image's pixel format is not one it can read directly.
template <typename Report>
bool forEachRunNot(const QImage& image, const QRect& line, QRgb colour, Report report) {
    const QImage::Format format = image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied) {
        return false;
    }
    const bool across = line.height() == 1;
    const int length = across ? line.width() : line.height();
    const QRgb opaque = colour | 0xFF000000u;
    int runStart = -1;
    for (int i = 0; i <= length; ++i) {
        bool differs = false;
        if (i < length) {
            const int x = across ? line.left() + i : line.left();
            const int y = across ? line.top() : line.top() + i;
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            differs = (row[x] | 0xFF000000u) != opaque;
        }
        if (differs && runStart < 0) {
            runStart = i;
        } else if (!differs && runStart >= 0) {
            report(across ? QRect(line.left() + runStart, line.top(), i - runStart, 1)
                          : QRect(line.left(), line.top() + runStart, 1, i - runStart));
            runStart = -1;
        }
    }
    return true;
}

} // namespace

PlotPainter::PlotPainter(const PlotCanvas& canvas) : canvas_(canvas) {
    // A null image (a plot area not sized yet) takes no painting; every primitive is then skipped.
    if (!canvas.image().isNull() && painter_.begin(&canvas.image())) {
        painter_.setRenderHint(QPainter::Antialiasing, false);
    }
}

PlotPainter::~PlotPainter() {
    if (!painter_.isActive()) {
        return;
    }
    painter_.end();
    if (changed_.size() > kMaxReportedRects) {
        QRect bounds;
        for (const QRect& rect : changed_) {
            bounds |= rect;
        }
        canvas_.markChanged(bounds);
        return;
    }
    for (const QRect& rect : changed_) {
        canvas_.markChanged(rect);
    }
}

void PlotPainter::changed(const QRect& rect) {
    changed_.push_back(rect);
}

void PlotPainter::fill(const QColor& colour) {
    if (!painter_.isActive()) {
        return;
    }
    const QRect all = canvas_.image().rect();
    painter_.fillRect(all, colour);
    changed_.clear();
    changed(all);
}

void PlotPainter::drawGrid(const PlotFrame& frame) {
    if (!painter_.isActive()) {
        return;
    }
    // The grid is redrawn after every few points; only the pixels it actually changes (where points
    // were erased or drawn across a line) are reported, so that the plot area repaints little.
    const QImage& image = canvas_.image();
    const QRgb olive = plotcolour::kGrid.rgb();
    const auto paintLine = [&](const QRect& wanted) {
        const QRect line = wanted.intersected(image.rect());
        if (line.isEmpty()) {
            return;
        }
        if (!forEachRunNot(image, line, olive, [this](const QRect& run) { changed(run); })) {
            changed(line);
        }
        painter_.fillRect(line, plotcolour::kGrid);
    };
    for (int x : frame.columns) {
        paintLine(QRect(x, 0, 1, frame.height));
    }
    for (int y : frame.rows) {
        paintLine(QRect(0, y, frame.width, 1));
    }
}

void PlotPainter::clearWithGrid(const PlotFrame& frame) {
    fill(plotcolour::kBackground);
    drawGrid(frame);
}

void PlotPainter::drawDot(int left, int top, const QColor& colour) {
    if (!painter_.isActive()) {
        return;
    }
    const QRect dot(left, top, 2, 2);
    if (!dot.intersects(canvas_.image().rect())) {
        return;
    }
    painter_.fillRect(dot, colour);
    changed(dot);
}

void PlotPainter::drawSegment(QPointF from, QPointF to, const QColor& colour) {
    if (!painter_.isActive()) {
        return;
    }
    const QRectF image(canvas_.image().rect());
    const QRectF box = image.adjusted(-kSegmentMargin, -kSegmentMargin, kSegmentMargin, kSegmentMargin);
    if (!clipSegment(from, to, box)) {
        return;
    }
    const QPoint a(static_cast<int>(std::lround(from.x())), static_cast<int>(std::lround(from.y())));
    const QPoint b(static_cast<int>(std::lround(to.x())), static_cast<int>(std::lround(to.y())));
    if (a == b) {
        return;
    }
    const QRect touched(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                        QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    if (!touched.intersects(canvas_.image().rect())) {
        return;
    }
    painter_.setPen(QPen(colour, 1, Qt::SolidLine, Qt::SquareCap));
    painter_.drawLine(a, b);
    changed(touched);
}

} // namespace orvex::plot
