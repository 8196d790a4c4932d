/*
 * Runs the given program as a child process, first offscreen and then on X where possible, waiting
 * for one to end before starting the next so that they do not compete for the processor. The
 * platform is chosen through the child's environment alone. What a child prints is passed on and
 * also searched for its cost per sample, and the two costs are divided at the end.
 */
#include "on_each_display.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdio>
#include <optional>

namespace orvex::bench {

namespace {

constexpr int kRunDeadlineMs = 300000;

// Left at its defaults, it stands for a run that gave no result: not ok, and no cost to compare.
struct DisplayRun {
    bool ok = false;
    std::optional<double> perSampleMs;
};

// The window side's cost of one status sample, as the measuring run prints it.
std::optional<double> perSampleMs(const QString& output) {
    // Tied to the wording the measuring run prints: if that changes, the cost is not found and the
    // comparison is left out, with no effect on the exit status.
    static const QRegularExpression line(QStringLiteral("window side of one status sample: ([0-9.]+) ms"));
    const QRegularExpressionMatch match = line.match(output);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1).toDouble();
}

DisplayRun run(const char* title, const QString& command, const QStringList& arguments,
               const QProcessEnvironment& environment) {
    std::printf("== %s\n", title);
    // The child's stderr bypasses this process's buffer, so the title must be out before the child
    // starts.
    std::fflush(stdout);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(command, arguments);
    DisplayRun result;
    if (!process.waitForFinished(kRunDeadlineMs)) {
        process.kill();
        process.waitForFinished();
        std::printf("app_bench: the run did not end within %d s\n", kRunDeadlineMs / 1000);
        return result;
    }
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    std::fputs(output.toLocal8Bit().constData(), stdout);
    // An exit code means something only after a normal exit, so a crash is ruled out first.
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    result.perSampleMs = perSampleMs(output);
    return result;
}

} // namespace

int runOnEachDisplay(const QString& program) {
    const QString& self = program;
    QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const DisplayRun off = run("offscreen", self, {QString::fromLatin1(kMeasureHere)}, offscreen);

    QProcessEnvironment x11 = QProcessEnvironment::systemEnvironment();
    x11.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    DisplayRun onX;
    if (!x11.value(QStringLiteral("DISPLAY")).isEmpty()) {
        onX = run("on the X display", self, {QString::fromLatin1(kMeasureHere)}, x11);
    } else if (const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
               !xvfbRun.isEmpty()) {
        // No session bus: the benchmark must not reach the desktop of whoever runs it.
        x11.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        onX = run("on a virtual X display (xvfb-run)", xvfbRun,
                  {QStringLiteral("--auto-servernum"), QStringLiteral("--server-args=-screen 0 1280x1024x24"),
                   self, QString::fromLatin1(kMeasureHere)},
                  x11);
    } else {
        std::printf("== no X display and no xvfb-run: measured offscreen only\n");
        return off.ok ? 0 : 1;
    }
    // Skipped when a cost is missing or the offscreen one was printed as zero, which cannot be
    // divided by. With 0.2 ms offscreen and 0.9 ms on X it prints 4.5 times.
    if (off.perSampleMs && onX.perSampleMs && *off.perSampleMs > 0.0) {
        std::printf("window side of one status sample on X against offscreen: %.1f times\n",
                    *onX.perSampleMs / *off.perSampleMs);
    }
    return off.ok && onX.ok ? 0 : 1;
}

} // namespace orvex::bench
