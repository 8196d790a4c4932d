// app_bench: measured side by side in one run, against the simulator on COM3 at the line's own pace.
//   1. Start-up to a live Status and Setup display (the program's windows created, COM1 to COM3
//      searched, the found text shown for its second, the first status sample on the display),
//      beyond the one-second found-text pause. Goal: under 2 s.
//   2. The window side of one status sample (evaluation, readouts, lamps, gauge, and the repaint
//      they cause) against the live sample interval. Goal: under 5 %.
// Measured offscreen and on a real X display where there is one (on_each_display.h); with
// QT_QPA_PLATFORM set, on that platform alone.
#include "link/electronics_link.h"
#include "link/status_display.h"
#include "main/control/program_windows.h"
#include "main/form_components.h"
#include "main/form_fonts.h"
#include "main/main_form.h"
#include "on_each_display.h"
#include "ze70sim/simulator.hpp"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kStartupRuns = 3;
constexpr int kFoundTextPauseMs = 1000;
constexpr int kIntervalWindowMs = 3000;
constexpr int kSamples = 2000;

// Counts the paints of one widget: evidence that the repaint is part of what is measured.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

bool runUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

int firstSampleShown(orvex::main::ProgramWindows& program) {
    orvex::link::ElectronicsLink* link = program.controller().linkOrNull();
    return link != nullptr && link->ringState(orvex::link::DataSet::SetupStatus).writeIndex > 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const bool here = argc > 1 && std::strcmp(argv[1], orvex::bench::kMeasureHere) == 0;
    if (!here && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        QCoreApplication application(argc, argv);
        return orvex::bench::runOnEachDisplay(QCoreApplication::applicationFilePath());
    }
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fputs("app_bench: no temporary directory\n", stderr);
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QDir().mkpath(home.path() + QStringLiteral("/orvex/ports")); // COM3 alone, no real devices
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");
    orvex::main::installArialSubstitution();

    ze70sim::Config config;
    config.port = 3;
    config.pacing = true;
    config.motion.kind = ze70sim::MotionKind::Sine;
    config.motion.amplitude = 40.0;
    config.motion.cycleSeconds = 4.0;
    ze70sim::Simulator sim(config);
    sim.start();

    // 1. Start-up.
    std::vector<double> startupMs;
    std::unique_ptr<orvex::main::ProgramWindows> program;
    for (int run = 0; run < kStartupRuns; ++run) {
        program.reset();
        orvex::main::ControllerOptions options;
        options.terminate = [] {};
        options.foundTextPauseMs = kFoundTextPauseMs;
        QElapsedTimer clock;
        clock.start();
        program = std::make_unique<orvex::main::ProgramWindows>(std::move(options));
        program->start();
        if (!runUntil([&] { return firstSampleShown(*program); }, 10000)) {
            std::fputs("app_bench: no live status sample after start-up\n", stderr);
            return 1;
        }
        startupMs.push_back(static_cast<double>(clock.elapsed()));
    }
    std::sort(startupMs.begin(), startupMs.end());
    const double startupMedian = startupMs[startupMs.size() / 2];
    const double beyondPause = startupMedian - kFoundTextPauseMs;

    // 2a. The live sample interval, from the samples the status thread took in a window of time.
    orvex::link::ElectronicsLink& link = *program->controller().linkOrNull();
    const orvex::link::RingState& ring = link.ringState(orvex::link::DataSet::SetupStatus);
    const int countBefore = ring.writeIndex;
    const float timeBefore = ring.totalTime;
    QElapsedTimer window;
    window.start();
    runUntil([&] { return window.elapsed() >= kIntervalWindowMs; }, kIntervalWindowMs + 1000);
    const int samples = ring.writeIndex - countBefore;
    if (samples <= 0 || ring.ringFull) {
        std::fputs("app_bench: no samples counted in the interval window\n", stderr);
        return 1;
    }
    const double intervalMs = static_cast<double>(ring.totalTime - timeBefore) * 1000.0 / samples;

    // 2b. The window side of a status sample, alone: the acquisition stopped, the same calls the
    // status thread makes, each followed by the repaint it causes.
    link.RequestStop();
    runUntil([&] { return !link.IsAcquiring(); }, 5000);
    orvex::link::StatusDisplay& display = program->controller().statusDisplay();
    PaintCounter positionPaints;
    program->form().components().EncoderPositionText->installEventFilter(&positionPaints);
    QElapsedTimer cost;
    cost.start();
    for (int i = 0; i < kSamples; ++i) {
        const auto position = static_cast<int32_t>(1000.0 * std::sin(i * 0.01) * 4096.0);
        const float level = 150.0f + 120.0f * static_cast<float>(std::sin(i * 0.02));
        const auto status =
            static_cast<uint16_t>((i / 200) % 3 == 1 ? 0x0008 : ((i / 200) % 3 == 2 ? 0x0004 : 0));
        display.EvaluateStatus(position, level, status, static_cast<float>(i) * 0.05f, false, i % 4 == 3);
        QCoreApplication::processEvents();
    }
    const double perSampleMs = static_cast<double>(cost.nsecsElapsed()) / 1e6 / kSamples;
    const double share = perSampleMs / intervalMs * 100.0;

    std::printf("start-up to a live display: median %.0f ms of %d runs (%.0f .. %.0f ms)\n", startupMedian,
                kStartupRuns, startupMs.front(), startupMs.back());
    std::printf("  beyond the %d ms found-text pause: %.0f ms (goal: under 2000 ms) %s\n", kFoundTextPauseMs,
                beyondPause, beyondPause < 2000.0 ? "met" : "MISSED");
    std::printf("live status sample interval: %.2f ms (%d samples in %d ms)\n", intervalMs, samples,
                kIntervalWindowMs);
    std::printf("window side of one status sample: %.3f ms (%d samples, evaluation and repaint; the position "
                "readout was painted %d times)\n",
                perSampleMs, kSamples, positionPaints.paints);
    std::printf("  share of the sample interval: %.2f %% (goal: under 5 %%) %s\n", share,
                share < 5.0 ? "met" : "MISSED");
    program.reset();
    return 0;
}
