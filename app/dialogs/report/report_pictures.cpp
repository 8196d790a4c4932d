#include "dialogs/report/report_pictures.h"

#include "eval/plot/encoder_signal_plot.h"
#include "eval/plot/plot_frame.h"
#include "eval/plot/plot_labels.h"
#include "eval/plot/position_velocity_graph.h"
#include "eval/plot/signal_strength_graph.h"
#include "eval/plot/whole_ring.h"
#include "eval/status/signal_gauge.h"

#include <QPainter>
#include <algorithm>

namespace orvex::dialogs::report {

namespace {

// The medium layout's plots: big enough for print, the size the displays are tested at.
constexpr int kLayoutSize = 1;
constexpr int kBothTraces = 2;

class CollectedLabels final : public plot::PlotLabels {
public:
    explicit CollectedLabels(Picture& picture) : picture_(picture) {}
    void setXValue(int index, const QString& text) override {
        if (index >= 1 && index <= 5) {
            picture_.x[static_cast<std::size_t>(5 - index)] = text.trimmed(); // XValue1 is the right end
        }
    }
    void setYValue(int index, const QString& text) override {
        if (index >= 1 && index <= 5) {
            picture_.left[static_cast<std::size_t>(index - 1)] = text.trimmed();
        } else if (index >= 6 && index <= 10) {
            picture_.right[static_cast<std::size_t>(index - 6)] = text.trimmed();
        }
    }
    void setTimeText(const QString&) override {}

private:
    Picture& picture_;
};

QImage blankImage(const plot::PlotFrame& frame) {
    QImage image(frame.width, frame.height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

} // namespace

std::array<BandLine, 3> gaugeBandLines() {
    const auto percent = [](float level) {
        return 100.0 * static_cast<double>(level / status::kGaugeFullScale);
    };
    return {BandLine{"Optimal", percent(status::kOptimalAbove)},
            BandLine{"Good", percent(status::kGoodAbove)},
            BandLine{"Marginal", percent(status::kMarginalAbove)}};
}

QColor bandLineColour(std::size_t band) {
    const std::array<QColor, 3> colours{QColor(0, 200, 255), QColor(230, 200, 0), QColor(255, 128, 0)};
    return colours[std::min(band, colours.size() - 1)];
}

Picture lissajousPicture(const link::EncoderSignalRing* ring) {
    Picture picture;
    const plot::PlotFrame frame = plot::encoderPlotFrame(kLayoutSize);
    picture.image = blankImage(frame);
    CollectedLabels labels(picture);
    plot::EncoderSignalPlot plot(plot::PlotCanvas(picture.image), frame, labels, [] { return kBothTraces; });
    if (ring != nullptr) {
        plot::drawWholeRing(*ring, plot);
    } else {
        plot.ClearEncoderPlot();
    }
    return picture;
}

Picture strengthPicture(const link::SignalStrengthRing* ring, const plot::UnitScale& units) {
    Picture picture;
    const plot::PlotFrame frame = plot::graphFrame(kLayoutSize);
    picture.image = blankImage(frame);
    CollectedLabels labels(picture);
    plot::SignalStrengthGraph graph(plot::PlotCanvas(picture.image), frame, labels,
                                    [units] { return units; });
    if (ring != nullptr) {
        plot::drawWholeRing(*ring, graph);
    } else {
        graph.ClearGraph();
    }
    // The gauge's band limits across the graph, at the heights the dots of those levels are drawn.
    QPainter painter(&picture.image);
    const auto lines = gaugeBandLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int y = frame.height - static_cast<int>(frame.height * lines[i].percent / 100.0);
        painter.setPen(QPen(bandLineColour(i), 1, Qt::DashLine));
        painter.drawLine(0, y, frame.width - 1, y);
    }
    return picture;
}

Picture positionPicture(const link::PositionVelocityRing* ring, const plot::UnitScale& units) {
    Picture picture;
    const plot::PlotFrame frame = plot::graphFrame(kLayoutSize);
    picture.image = blankImage(frame);
    CollectedLabels labels(picture);
    plot::PositionVelocityGraph graph(
        plot::PlotCanvas(picture.image), frame, labels, [units] { return units; },
        [] { return kBothTraces; });
    if (ring != nullptr) {
        plot::drawWholeRing(*ring, graph);
    } else {
        graph.ClearGraph();
    }
    return picture;
}

} // namespace orvex::dialogs::report
