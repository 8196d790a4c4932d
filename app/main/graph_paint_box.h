// The plot area of the three plot displays. It owns an off-screen image that the plots paint into;
// paintEvent copies it to the screen, so incremental drawing never has to be repeated on a repaint.
#pragma once

#include "main/plot_grid.h"

#include <QImage>
#include <QWidget>

namespace orvex::main {

class GraphPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit GraphPaintBox(QWidget* parent);

    // Resizes the widget and its image (fixed size); the image is cleared to black.
    void setPlotSize(QSize size);
    QSize plotSize() const { return image_.size(); }

    // Paint into this image with QPainter, then call markDirty with the changed rectangle.
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    void markDirty(const QRect& changed) { update(changed); }

    // Fills the whole area with black.
    void clear();
    // Draws the grid's olive lines, 1 pixel wide, across the whole area.
    void drawGrid(const PlotGrid& grid);
    // Both: a fresh, empty plot.
    void clearWithGrid(const PlotGrid& grid);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

} // namespace orvex::main
