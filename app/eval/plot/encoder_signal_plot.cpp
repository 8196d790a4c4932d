/*
 * Turns encoder samples into coloured dots in the canvas image. A sample passes through
 * encoderPoints, which gives its two positions, and drawPoints then paints or blackens them. Each
 * drawing call opens its own PlotPainter, whose destructor reports the changed rectangles, so the
 * canvas callback runs only when that pass ends. Erasing works only when it is given the same
 * values that were drawn, because the dots exist nowhere but in the image.
 */
#include "eval/plot/encoder_signal_plot.h"

#include "eval/plot/plot_colours.h"
#include "eval/plot/plot_painter.h"
#include "eval/plot/scale_texts.h"

#include <utility>

namespace orvex::plot {

EncoderSignalPlot::EncoderSignalPlot(PlotCanvas canvas, PlotFrame frame, PlotLabels& labels,
                                     PlotTypeSource plotType)
    : canvas_(std::move(canvas)), frame_(frame), labels_(&labels), plotType_(std::move(plotType)) {}

int EncoderSignalPlot::plotType() const {
    // Calling an empty std::function would throw, so a missing source counts as "both".
    return plotType_ ? plotTypeOrBoth(plotType_()) : 2;
}

void EncoderSignalPlot::ClearEncoderPlot() {
    PlotPainter painter(canvas_);
    painter.clearWithGrid(frame_);
}

void EncoderSignalPlot::DrawEncoderGrid() {
    PlotPainter painter(canvas_);
    painter.drawGrid(frame_);
}

void EncoderSignalPlot::drawPoints(PlotPainter& painter, bool erase, const EncoderPoints& points,
                                   int type) const {
    // The plot type may have changed since the sample was drawn, so both dots go black and none is
    // left behind.
    if (erase) {
        painter.drawDot(points.raw.x(), points.raw.y(), plotcolour::kBackground);
        painter.drawDot(points.processed.x(), points.processed.y(), plotcolour::kBackground);
        return;
    }
    if (drawsFirstTrace(type)) {
        painter.drawDot(points.raw.x(), points.raw.y(), plotcolour::kRed);
    }
    if (drawsSecondTrace(type)) {
        painter.drawDot(points.processed.x(), points.processed.y(), plotcolour::kLime);
    }
}

void EncoderSignalPlot::drawSample(PlotPainter& painter, bool erase, const link::EncoderReading& sample,
                                   int type) const {
    // The width serves as the side for both axes, which relies on the frame being square.
    drawPoints(painter, erase, encoderPoints(sample, frame_.width), type);
}

void EncoderSignalPlot::DrawEncoderPoints(bool erase, QPoint raw, QPoint processed) {
    PlotPainter painter(canvas_);
    drawPoints(painter, erase, EncoderPoints{raw, processed}, plotType());
}

void EncoderSignalPlot::PlotEncoderSample(bool erase, uint16_t xAD, uint16_t yAD, uint16_t magnitude,
                                          uint16_t angle, float elapsed) {
    const int type = plotType();
    PlotPainter painter(canvas_);
    // The grid goes down before the dots so that they stay on top of it. An erase call skips this,
    // and grid lines it cut stay cut until a later call redraws the grid.
    if (!erase) {
        painter.drawGrid(frame_);
        labels_->setTimeText(elapsedTimeText(elapsed));
    }
    drawSample(painter, erase, link::EncoderReading{xAD, yAD, magnitude, angle}, type);
}

void EncoderSignalPlot::PlotEncoderBatch(bool erase, const link::EncoderBatch& draw,
                                         const link::EncoderBatch& eraseSamples, float elapsed) {
    // Read once, so that the whole batch is drawn with one type.
    const int type = plotType();
    {
        PlotPainter painter(canvas_);
        // Old dots go first: blackening them after drawing would wipe out new dots that share
        // their pixels.
        if (erase) {
            for (const link::EncoderReading& sample : eraseSamples) {
                drawSample(painter, true, sample, type);
            }
        }
        painter.drawGrid(frame_); // erasing may have cut grid lines
        for (const link::EncoderReading& sample : draw) {
            drawSample(painter, false, sample, type);
        }
    }
    labels_->setTimeText(elapsedTimeText(elapsed));
}

} // namespace orvex::plot
