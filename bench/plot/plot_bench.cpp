// Times the window side of the three plots on the large layout (the biggest images) and compares each
// figure with the time the line needs to deliver the same data at 38400 baud: a streamed record of n
// 16-bit values is 2 + 2n bytes of 11 bits. Goal: every ratio under 0.1. Each figure is the median of
// several runs, all measured in this one run of the program.
#include "eval/plot/encoder_signal_plot.h"
#include "eval/plot/plot_frame.h"
#include "eval/plot/position_velocity_graph.h"
#include "eval/plot/signal_strength_graph.h"

#include <QGuiApplication>
#include <QRegion>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

using namespace orvex::link;
using namespace orvex::plot;

namespace {

using namespace orvex;
using Clock = std::chrono::steady_clock;

constexpr int kLayout = 2; // large: 500 x 500 and 640 x 500
constexpr int kRuns = 7;
constexpr double kBaud = 38400.0;
constexpr double kGoal = 0.1;

// Seconds the line needs for `records` records of `values` 16-bit values each.
double lineSeconds(int values, double records) {
    // One record of 4 values is 10 bytes or 110 bits, about 2.86 ms; one of 6 values is 14 bytes,
    // about 4.01 ms.
    return records * (2.0 + 2.0 * values) * 11.0 / kBaud;
}

// What the main window does with the texts: keep them.
class KeptLabels final : public PlotLabels {
public:
    // The remainder keeps a non-negative index inside the array, here 0 to 4 and below 0 to 9.
    void setXValue(int index, const QString& text) override { x_[index % 5] = text; }
    void setYValue(int index, const QString& text) override { y_[index % 10] = text; }
    void setTimeText(const QString& text) override { time_ = text; }

private:
    QString x_[5];
    QString y_[10];
    QString time_;
};

// What the plot area does with a changed rectangle: merge it into the region to repaint.
struct DirtyRegion {
    QRegion region;
    void add(const QRect& rect) { region += rect; }
};

// Times kRuns calls and returns the middle one, times[3] of the seven sorted values, so a single
// slow run, such as a first one with cold caches, does not set the figure. The callable runs seven
// times on the same plot and image, so it must be repeatable.
double medianSeconds(const std::function<void()>& run) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = Clock::now();
        run();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Raised by report for each figure over the goal; main turns it into the exit status.
int failures = 0;

// Both times must cover the same amount of data, in seconds. The comparison is strict, so a ratio
// of exactly 0.1 fails. Five records of 4 values take 14.3 ms on the line, so drawing them must
// stay under about 1.43 ms.
void report(const char* what, double drawSeconds, double lineTime) {
    const double ratio = drawSeconds / lineTime;
    const bool ok = ratio < kGoal;
    failures += ok ? 0 : 1;
    std::printf("%-46s %12.3f us  line %12.3f us  ratio %.5f  %s\n", what, drawSeconds * 1e6, lineTime * 1e6,
                ratio, ok ? "ok" : "OVER GOAL");
}

// Packs a fraction from -1 to 1 as a 12-bit two's complement value in the upper bits of the word:
// 1.0 gives 2047 and 0x7FF0, -1.0 gives -2047, masked to 0x801, and 0x8010. Without the mask, the
// sign bits of a negative value would not be confined to the 12-bit field.
uint16_t reading(double fraction) {
    const auto value = static_cast<int>(std::lround(fraction * 2047.0));
    return static_cast<uint16_t>((static_cast<unsigned>(value) & 0xFFFu) << 4);
}

// A slowly turning Lissajous circle with a little wobble in its radius.
EncoderReading circleSample(int i) {
    // One turn takes about 483 samples. The index may be negative, as it is for the first points
    // that encoderBatches erases.
    const double turn = i * 0.013;
    const double radius = 0.6 + 0.05 * std::sin(i * 0.001);
    // The mask wraps the angle to one turn, also for negative turns: a quarter turn backwards is
    // -1024, which becomes 3072.
    const auto angle = static_cast<uint16_t>(
        (static_cast<unsigned>(std::lround(turn / 6.283185307 * 4096.0)) & 0xFFFu) << 4);
    // The radius stays between 0.55 and 0.65, so the value is at most about 2190 and fits in 12
    // bits without a mask.
    const auto magnitude = static_cast<uint16_t>(static_cast<unsigned>(radius * 1.646 * 2047.0) << 4);
    return EncoderReading{reading(radius * std::cos(turn)), reading(radius * std::sin(turn)), magnitude,
                          angle};
}

// Measures the steady state of the encoder plot, where each batch draws new points and erases old
// ones. Building the samples is part of the measured time, so the figure is slightly above the
// cost of drawing alone.
void encoderBatches(DirtyRegion& dirty, KeptLabels& labels) {
    constexpr int kBatches = 4000;
    const PlotFrame frame = encoderPlotFrame(kLayout);
    QImage image(frame.width, frame.height, QImage::Format_RGB32);
    EncoderSignalPlot plot(PlotCanvas(image, [&dirty](const QRect& r) { dirty.add(r); }), frame, labels,
                           [] { return 2; });
    plot.ClearEncoderPlot();
    const double seconds = medianSeconds([&] {
        for (int b = 0; b < kBatches; ++b) {
            EncoderBatch draw{};
            EncoderBatch erase{};
            for (int i = 0; i < kEncoderBatchSize; ++i) {
                draw[static_cast<std::size_t>(i)] = circleSample(b * kEncoderBatchSize + i);
                // The erased points trail the drawn ones by 2000 samples, which is 400 batches of
                // five. The first batches of a run therefore erase points with negative indices.
                erase[static_cast<std::size_t>(i)] = circleSample(b * kEncoderBatchSize + i - 2000);
            }
            plot.PlotEncoderBatch(true, draw, erase, static_cast<float>(b) * 0.014f);
            // Emptied after each batch, so a merge costs what it would for one repaint; otherwise
            // the region would gather the rectangles of all 4000 batches.
            dirty.region = QRegion();
        }
    });
    // The measured time covers all batches, hence the division. The 5 records on the line side
    // must agree with kEncoderBatchSize.
    report("encoder signal: one batch of 5 (erase 5, grid)", seconds / kBatches, lineSeconds(4, 5));
}

// Has two parts that depend on their order: plotting sample by sample fills positions and heights,
// and the full redraw then uses both arrays.
void strengthSamples(DirtyRegion& dirty, KeptLabels& labels) {
    constexpr int kSamples = 10000;
    const PlotFrame frame = graphFrame(kLayout);
    QImage image(frame.width, frame.height, QImage::Format_RGB32);
    SignalStrengthGraph graph(PlotCanvas(image, [&dirty](const QRect& r) { dirty.add(r); }), frame, labels,
                              [] {
                                  return UnitScale{1.0f, 0.001f};
                              });
    // Samples are numbered from 1 to kSamples, so element 0 is unused and the arrays are one
    // longer.
    std::vector<int32_t> positions(kSamples + 1);
    std::vector<int32_t> heights(kSamples + 1);
    graph.ClearGraph();
    const double perSample = medianSeconds([&] {
        for (int i = 1; i <= kSamples; ++i) {
            positions[static_cast<std::size_t>(i)] = 1000 + i;
            const EncoderReading s = circleSample(i);
            // The plotted positions run from 1001 to 11000, within the limits 11000 and 1000
            // passed here. The graph writes the height of the sample into the array element given
            // as the last argument.
            graph.PlotStrengthSample(1000 + i, s.xAD, s.yAD, static_cast<float>(i) * 0.004f, 1000 + kSamples,
                                     1000, heights[static_cast<std::size_t>(i)]);
            dirty.region = QRegion();
        }
    });
    report("signal strength: one sample", perSample / kSamples, lineSeconds(6, 1));

    // New scale texts and the clearing count as part of a redraw. The line needs about 40 s for
    // 10000 records of 6 values, so the goal allows about 4 s.
    const double redraw = medianSeconds([&] {
        graph.ShowPositionScale(900.0f, 12000.0f);
        graph.ClearGraph();
        graph.RedrawStrengthTrace(positions, 12000, 900, kSamples, heights);
        dirty.region = QRegion();
    });
    report("signal strength: full redraw of 10000 points", redraw, lineSeconds(6, kSamples));
}

// Prepares the whole curve before timing, so that the sine and cosine are not measured, then times
// single segments and a redraw of the full window.
void positionSamples(DirtyRegion& dirty, KeptLabels& labels) {
    constexpr int kSamples = 20000;
    constexpr float kWindow = 60.0f;
    const PlotFrame frame = graphFrame(kLayout);
    QImage image(frame.width, frame.height, QImage::Format_RGB32);
    PositionVelocityGraph graph(
        PlotCanvas(image, [&dirty](const QRect& r) { dirty.add(r); }), frame, labels,
        [] {
            return UnitScale{1.0f, 0.001f};
        },
        [] { return 2; });
    std::vector<int32_t> positions(kSamples + 1);
    std::vector<float> velocities(kSamples + 1);
    std::vector<float> times(kSamples + 1);
    for (int i = 1; i <= kSamples; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Spreads 20000 samples over 60 s, 3 ms apart, close to the 2.86 ms the line needs for a
        // record of 4 values.
        times[at] = static_cast<float>(i) * kWindow / kSamples;
        positions[at] = static_cast<int32_t>(std::lround(50000.0f * std::sin(times[at] * 0.5f)));
        // The derivative of the position above: 50000 times 0.5 gives a peak of 25000 counts/s, so
        // the two traces agree.
        velocities[at] = 25000.0f * std::cos(times[at] * 0.5f);
    }
    graph.ClearGraph();
    const double perSample = medianSeconds([&] {
        // Starts at 2 because a segment needs the sample before it and element 0 holds none. That
        // makes kSamples - 1 calls, the divisor used in the report.
        for (int i = 2; i <= kSamples; ++i) {
            const auto at = static_cast<std::size_t>(i);
            // The limits are 5 % beyond the peaks of the curve, 52500 for 50000 and 26250 for
            // 25000, so no segment leaves the range.
            graph.PlotPositionSegment(positions[at], positions[at - 1], velocities[at - 1], velocities[at],
                                      times[at], 0.0f, kWindow, times[at - 1], 52500, -52500, 26250.0f,
                                      -26250.0f, false);
            dirty.region = QRegion();
        }
    });
    report("position: one sample (two segments)", perSample / (kSamples - 1), lineSeconds(4, 1));

    const double redraw = medianSeconds([&] {
        graph.ClearGraph();
        graph.ShowPositionVelocityScales(-60000, 60000, -30000.0f, 30000.0f);
        graph.RedrawPositionTraces(positions, velocities, times, 0.0f, kWindow, 60000, -60000, 30000.0f,
                                   -30000.0f, kSamples);
        dirty.region = QRegion();
    });
    report("position: full redraw of a 20000-point window", redraw, lineSeconds(4, kSamples));
}

} // namespace

int main(int argc, char** argv) {
    // Must happen before the application object is built, since Qt picks its platform plugin
    // there. Offscreen lets the program run without a display; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    std::printf("plot drawing against line time at %.0f baud (goal: ratio under %.1f)\n", kBaud, kGoal);
    DirtyRegion dirty;
    KeptLabels labels;
    encoderBatches(dirty, labels);
    strengthSamples(dirty, labels);
    positionSamples(dirty, labels);
    // One figure over the goal is enough for exit status 1, so a script can act on the result.
    return failures == 0 ? 0 : 1;
}
