// A plot drawn for paper: vector lines on white, a labelled tick at every grid line, axis titles and
// lines thick enough to read on a printed A4 page. The report's pictures are made of these.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

namespace orvex::dialogs::report {

struct PlotAxis {
    QString title; // empty: none drawn
    double low = 0.0;
    double high = 1.0;
    // The y axis' labels right of the plot: a figure beside a column of text leaves that text's
    // lines alone.
    bool labelsRight = false;
};

struct PlotSeries {
    std::vector<QPointF> points; // in axis values, in drawing order
    QColor colour;
    bool dots = false; // points on their own (a figure), else joined in order (a trace)
    QString legend;    // empty: none
};

// A level drawn across the whole plot, dashed, and named in the legend.
struct PlotLevel {
    double value = 0.0;
    QColor colour;
    QString name;
};

// Grid lines at 1, 2 or 5 times a power of ten, about `wanted` of them across [low, high].
std::vector<double> tickValues(double low, double high, int wanted);

// Axis limits that hold every point with a little room (a flat trace gets a band around it).
PlotAxis fittedAxis(QString title, const std::vector<const PlotSeries*>& series, bool alongX);

// Draws the frame, grid, tick labels and titles around `plotArea` (the labels go outside it), then
// the series clipped to it. Device units are the page's (150 per inch).
void drawPlot(QPainter& painter, const QRectF& plotArea, const PlotAxis& x, const PlotAxis& y,
              const std::vector<PlotSeries>& series, const std::vector<PlotLevel>& levels = {});

// A long trace reduced to what `columns` pixel columns can show: the first, lowest, highest and last
// point of each column, in order, so no peak or dip is lost. Points must be in order of x.
std::vector<QPointF> envelope(const std::vector<QPointF>& points, int columns);

} // namespace orvex::dialogs::report
