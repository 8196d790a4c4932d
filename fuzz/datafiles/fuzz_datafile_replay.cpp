// Loads arbitrary bytes as a data file the way File > Load does (through the link, from disk) and,
// when the file is accepted, replays it through the real plots and the status evaluation into
// offscreen images, with plot settings a technician can choose (picked from the input's hash). Beyond
// not crashing and no undefined behaviour under the sanitizers, it checks that an accepted file never
// makes a label or the position text show an infinite or undefined number, and that every replay
// ends.
#include "eval/plot/encoder_signal_plot.h"
#include "eval/plot/plot_frame.h"
#include "eval/plot/plot_labels.h"
#include "eval/plot/position_velocity_graph.h"
#include "eval/plot/signal_strength_graph.h"
#include "eval/status/status_evaluator.h"
#include "link/electronics_link.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string_view>

using namespace orvex::link;
using namespace orvex::plot;
using namespace orvex::status;

namespace {

using namespace orvex;

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz_datafile_replay: %s\n", what);
        std::abort();
    }
}

bool showsANumber(const QString& text) {
    return !text.contains(QLatin1String("INF")) && !text.contains(QLatin1String("NAN"));
}

// Time stands still except in waits, which pass at once: a replay runs at full speed.
class InstantClock final : public MillisecondClock {
public:
    int64_t nowMs() override { return now_.load(); }
    void sleepMs(int64_t ms) override {
        if (ms > 0) {
            now_ += ms;
        }
    }

private:
    std::atomic<int64_t> now_{1'000'000};
};

// The settings a replay runs with: what the plot settings window and the layouts allow.
struct PlotChoice {
    int layoutSize;
    int plotType;
    int lissajousPoints;
    int signalPoints;
    float positionSeconds;
    bool manualRanges;
    bool extremeRanges;
};

PlotChoice choose(std::string_view bytes) {
    uint32_t hash = 2166136261u;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    constexpr std::array lissajous = {5, 150, 1000};
    constexpr std::array signal = {5, 100, 5000};
    constexpr std::array seconds = {0.5f, 8.0f, 65.0f};
    return {static_cast<int>(hash % 3), static_cast<int>((hash / 3) % 3), lissajous[(hash / 9) % 3],
            signal[(hash / 27) % 3],    seconds[(hash / 81) % 3],         (hash / 243) % 2 == 1,
            (hash / 486) % 2 == 1};
}

// The window side of a demo-mode program: real plots into images, the real status evaluation, and
// the file's units applied as the main window applies them.
class Window final : public PlotLabels, public StatusDisplay, public LinkController {
public:
    explicit Window(int layoutSize)
        : encoderImage_(image(encoderPlotFrame(layoutSize))), graphImage_(image(graphFrame(layoutSize))),
          encoder_(PlotCanvas(encoderImage_), encoderPlotFrame(layoutSize), *this,
                   [this] { return plotType; }),
          strength_(PlotCanvas(graphImage_), graphFrame(layoutSize), *this, [this] { return units_; }),
          position_(
              PlotCanvas(graphImage_), graphFrame(layoutSize), *this, [this] { return units_; },
              [this] { return plotType; }) {}

    WindowSide side() { return {this, &encoder_, &strength_, &position_, this, nullptr}; }

    void setXValue(int, const QString& text) override { require(showsANumber(text), "axis label"); }
    void setYValue(int, const QString& text) override { require(showsANumber(text), "axis label"); }
    void setTimeText(const QString& text) override { require(showsANumber(text), "time text"); }

    void EvaluateStatus(int32_t position, float level, uint16_t status, float elapsed, bool replay,
                        bool valid) override {
        const StatusUpdate update =
            evaluator_.EvaluateStatus(position, level, status, elapsed, replay, valid);
        require(showsANumber(update.positionText), "position text");
        require(showsANumber(update.timeText), "status time text");
    }

    void ReplayFinished() override {}
    void HandleCommunicationError() override { require(false, "a replay reported a communication error"); }
    void ShowInterpolationAndFrequency(int, int) override {}
    void ShowElapsedTime(float seconds) override { require(std::isfinite(seconds), "elapsed time"); }
    void ApplyFileUnits(const QString& units, float unitsPerCount, float interpolationScale) override {
        units_ = {interpolationScale, unitsPerCount};
        StatusInputs inputs;
        inputs.units = units;
        inputs.unitsPerCount = unitsPerCount;
        inputs.interpolationScale = interpolationScale;
        inputs.digits = 5; // as a demo-mode program takes a file's units
        evaluator_.setInputs(inputs);
    }

    int plotType = 2;

private:
    static QImage image(const PlotFrame& frame) {
        QImage result(frame.width, frame.height, QImage::Format_RGB32);
        result.fill(Qt::black);
        return result;
    }

    QImage encoderImage_;
    QImage graphImage_;
    UnitScale units_;
    StatusEvaluator evaluator_{[] { return QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)); }, QLocale::c()};
    EncoderSignalPlot encoder_;
    SignalStrengthGraph strength_;
    PositionVelocityGraph position_;
};

// Turns the event loop (the replay's hand-over calls run in it) until the link's thread has ended.
void waitForTheThread(ElectronicsLink& link) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (link.IsAcquiring()) {
        require(std::chrono::steady_clock::now() < deadline, "a replay did not end");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void replay(ElectronicsLink& link, DataSet kind) {
    link.ControlAcquisition(kind, ViewState::Buffered);
    waitForTheThread(link);
}

struct Environment {
    Environment() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
        require(directory.isValid(), "no temporary directory");
        path = directory.filePath(QStringLiteral("input.dat"));
    }

    int argc = 1;
    char name[24] = "fuzz_datafile_replay";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> application;
    QTemporaryDir directory;
    QString path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Environment environment;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    {
        QFile file(environment.path);
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the input file");
        require(file.write(bytes.data(), static_cast<qint64>(size)) == static_cast<qint64>(size),
                "cannot write the input file");
    }

    const PlotChoice choice = choose(bytes);
    InstantClock clock;
    Window window(choice.layoutSize);
    window.plotType = choice.plotType;
    ElectronicsLink link(250, window.side(), &clock); // the port is never opened: replays only
    int kind = -1;
    int count = 0;
    QString problem;
    if (!link.LoadDataFile(environment.path, kind, count, &problem)) {
        return 0;
    }
    require(kind >= 0 && kind < kDataSetCount && count >= 0, "an accepted file with no kind");
    const auto dataSet = static_cast<DataSet>(kind);

    link.SetPlotLengths(choice.lissajousPoints, choice.signalPoints, choice.positionSeconds);
    if (choice.manualRanges) {
        constexpr float most = std::numeric_limits<float>::max();
        if (choice.extremeRanges) {
            link.SetSignalStrengthRange(std::numeric_limits<int32_t>::min(),
                                        std::numeric_limits<int32_t>::max());
            link.SetPositionRanges(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                                   -most, most);
        } else {
            link.SetSignalStrengthRange(-1000, 1000);
            link.SetPositionRanges(-1000, 1000, -10.0f, 10.0f);
        }
    }

    // The whole file, then Stop, Back and the replay from there, as the buttons do.
    replay(link, dataSet);
    link.ControlAcquisition(dataSet, ViewState::Stopped);
    link.SetWindowPositioned(false);
    link.ControlAcquisition(dataSet, ViewState::StepBack);
    replay(link, dataSet);
    return 0;
}
