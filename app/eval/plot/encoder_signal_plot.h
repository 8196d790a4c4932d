// The Encoder Signal display's Lissajous figure, drawn into the plot area's image. Only the changed
// points are painted: the figure is not kept, a sample that leaves the plot is painted over in black
// and the grid is redrawn where erasing may have cut it.
//
// Each point is a dot of 2 x 2 pixels with its top-left pixel at the point (the two-pixel line from
// (x, y) to (x + 1, y + 1) drawn with a pen 2 pixels wide), red for the pre-processed signal, lime
// for the processed one. Erasing paints both points of a sample black whatever the plot type.
#pragma once

#include "eval/plot/encoder_points.h"
#include "eval/plot/plot_canvas.h"
#include "eval/plot/plot_frame.h"
#include "eval/plot/plot_labels.h"
#include "eval/plot/plot_type.h"
#include "link/encoder_plot.h"

namespace orvex::plot {

class PlotPainter;

class EncoderSignalPlot final : public link::EncoderPlot {
public:
    // frame: encoderPlotFrame(layout size). labels receives the elapsed time (TimeText2). plotType
    // gives the encoder plot type in force (0 pre-processed, 1 processed, 2 both).
    EncoderSignalPlot(PlotCanvas canvas, PlotFrame frame, PlotLabels& labels, PlotTypeSource plotType);

    void ClearEncoderPlot() override;
    void PlotEncoderSample(bool erase, uint16_t xAD, uint16_t yAD, uint16_t magnitude, uint16_t angle,
                           float elapsed) override;
    void PlotEncoderBatch(bool erase, const link::EncoderBatch& draw, const link::EncoderBatch& eraseSamples,
                          float elapsed) override;

    // Erase (black) both points, or draw the points the plot type shows.
    void DrawEncoderPoints(bool erase, QPoint raw, QPoint processed);

    // The grid alone, e.g. when the plot area is shown again.
    void DrawEncoderGrid();

    const PlotFrame& frame() const { return frame_; }

private:
    void drawPoints(PlotPainter& painter, bool erase, const EncoderPoints& points, int plotType) const;
    void drawSample(PlotPainter& painter, bool erase, const link::EncoderReading& sample, int plotType) const;
    int plotType() const;

    PlotCanvas canvas_;
    PlotFrame frame_;
    PlotLabels* labels_;
    PlotTypeSource plotType_;
};

} // namespace orvex::plot
