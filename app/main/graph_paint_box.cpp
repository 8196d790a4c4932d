/*
 * Keeps the widget and its off-screen image the same size, so that each drawing step changes the
 * image first and then asks for a repaint, which copies just the exposed part.
 */
#include "main/graph_paint_box.h"

#include <QPaintEvent>
#include <QPainter>

namespace orvex::main {

GraphPaintBox::GraphPaintBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GraphBox"));
    // The image covers the whole widget, so Qt need not erase the background first, which would
    // flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A null image could not be painted into before the first real size is set.
    setPlotSize(QSize(1, 1));
}

void GraphPaintBox::setPlotSize(QSize size) {
    if (image_.size() != size) {
        image_ = QImage(size, QImage::Format_RGB32);
    }
    setFixedSize(size);
    // A newly allocated QImage has undefined pixels, and a reused one still holds the old plot.
    clear();
}

void GraphPaintBox::clear() {
    image_.fill(Qt::black);
    update();
}

void GraphPaintBox::drawGrid(const PlotGrid& grid) {
    QPainter painter(&image_);
    painter.setPen(QPen(kGridColour, 1, Qt::SolidLine));
    const int width = image_.width();
    const int height = image_.height();
    for (int x : grid.columns) {
        painter.drawLine(x, 0, x, height);
    }
    for (int y : grid.rows) {
        painter.drawLine(0, y, width, y);
    }
    update();
}

void GraphPaintBox::clearWithGrid(const PlotGrid& grid) {
    clear();
    drawGrid(grid);
}

void GraphPaintBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), image_, event->rect());
}

} // namespace orvex::main
