// One painting pass over a plot canvas: the few primitives the plots need, pixel-exact and without
// antialiasing. When the pass ends (destruction) the changed rectangles are reported to the canvas.
#pragma once

#include "eval/plot/plot_canvas.h"
#include "eval/plot/plot_frame.h"

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <vector>

namespace orvex::plot {

class PlotPainter {
public:
    explicit PlotPainter(const PlotCanvas& canvas);
    ~PlotPainter();
    PlotPainter(const PlotPainter&) = delete;
    PlotPainter& operator=(const PlotPainter&) = delete;

    // The whole image in one colour.
    void fill(const QColor& colour);

    // The frame's olive grid lines, 1 pixel wide, across the whole frame.
    void drawGrid(const PlotFrame& frame);

    // Black, then the grid: a fresh, empty plot.
    void clearWithGrid(const PlotFrame& frame);

    // A dot of 2 x 2 pixels whose top-left pixel is (left, top); the parts outside the image are cut.
    // This is the plots' two-pixel line from (x, y) to (x + 1, y + 1) with a pen 2 pixels wide.
    void drawDot(int left, int top, const QColor& colour);

    // A solid line 1 pixel wide between two points with whole-number coordinates, both end pixels
    // included. The coordinates may lie anywhere (even far outside the image): the segment is cut to
    // a margin around the image first. A segment of zero length draws nothing.
    void drawSegment(QPointF from, QPointF to, const QColor& colour);

private:
    void changed(const QRect& rect);

    const PlotCanvas& canvas_;
    QPainter painter_;
    std::vector<QRect> changed_;
};

} // namespace orvex::plot
