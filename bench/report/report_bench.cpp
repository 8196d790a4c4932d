// Times an installation report written from full rings (20000 samples each of encoder signal, signal
// strength and position) and the CSV export of each ring, and prints each figure with its share of
// the goal: a report within 1 s, so the technician does not wait on it. Each figure is the median of
// several runs, all measured in this one run of the program, beside the plain parts it is made of.
#include "dialogs/report/report_pdf.h"
#include "dialogs/report/report_pictures.h"
#include "dialogs/report/report_texts.h"
#include "dialogs/report/ring_measurement.h"
#include "eval/alignment/measurement_verdict.h"
#include "eval/plot/strength_level.h"
#include "link/files/data_set_csv.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using orvex::link::EncoderSignalRing;
using orvex::link::PositionVelocityRing;
using orvex::link::RingState;
using orvex::link::SignalStrengthRing;

constexpr double kReportGoalMs = 1000.0;
constexpr int kRuns = 5;

// Packs a reading as a 12-bit two's complement value in the upper 12 bits of the word. Adding 2048
// and flipping bit 11 cancel out for readings from -2048 to 2047: 15 becomes 0x80F, then 0x00F,
// then 0x00F0, and -1 becomes 0xFFF0. Readings outside that range would wrap; fill() stays within
// about 1115 either way.
uint16_t adWord(double reading) {
    return static_cast<uint16_t>(((static_cast<int>(std::lround(reading)) + 2048) ^ 0x800) << 4);
}

struct Rings {
    EncoderSignalRing encoder;
    SignalStrengthRing strength;
    PositionVelocityRing position;
};

// A scale swinging over a few hundred signal periods with a slightly distorted figure.
void fill(Rings& r) {
    // One index serves all three rings, so the other two must be at least as long as the encoder
    // ring.
    for (std::size_t i = 0; i < EncoderSignalRing::kSize; ++i) {
        // 100 samples make one turn, so 20000 samples cover 200 signal periods.
        const double turns = 0.01 * static_cast<double>(i);
        const double angle = 2.0 * std::numbers::pi * turns;
        const double x = 1100.0 * std::cos(angle) + 15.0;
        // The offset of 15 in x, the unequal amplitudes and the phase error of 0.02 rad make the
        // circle a slightly tilted ellipse off the centre.
        const double y = 1050.0 * std::sin(angle + 0.02);
        r.encoder.xAD[i] = adWord(x);
        r.encoder.yAD[i] = adWord(y);
        // At i = 0 the length is about 1115.2, which scales to 1836 and shifts to 29376, well
        // inside 16 bits.
        r.encoder.mag[i] = static_cast<uint16_t>(std::lround(std::hypot(x, y) * 1.646) << 4);
        // The mask drops whole turns: at i = 125, 1.25 turns give 5120, which leaves 1024, the
        // same angle as at i = 25.
        r.encoder.angle[i] = static_cast<uint16_t>((std::lround(turns * 4096.0) & 0xFFF) << 4);
        r.encoder.interval[i] = 0.0002f;
        // 41 is the angle's step of 40.96 per sample, rounded; the last position, 819959, fits
        // easily in 32 bits.
        r.strength.position[i] = static_cast<int32_t>(i) * 41;
        r.strength.xAD[i] = adWord(x);
        r.strength.yAD[i] = adWord(y);
        r.strength.interval[i] = 0.0005f;
        r.position.position[i] =
            static_cast<int32_t>(std::lround(400000.0 * std::sin(0.0005 * static_cast<double>(i))));
        // The cosine is the slope of the position's sine, and 200 is 400000 times 0.0005, the
        // steepest change of position per sample, so the two curves agree.
        r.position.velocity[i] = static_cast<float>(200.0 * std::cos(0.0005 * static_cast<double>(i)));
        r.position.interval[i] = 0.001f;
    }
    // The samples were written straight into the arrays, so the state that marks the rings as full
    // has to be set by hand. The write index lies inside the arrays, not at their start.
    for (RingState* state : {&r.encoder.state, &r.strength.state, &r.position.state}) {
        state->ringFull = true;
        state->writeIndex = 1234;
    }
}

// Runs the work kRuns times, so it must be repeatable, and takes the middle of the sorted times.
// With 90, 95, 97, 110 and 400 ms the result is 97, so one slow run does not move it. An odd kRuns
// gives a true middle value.
double medianMs(const std::function<void()>& work) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform plugin when it is built.
    // Offscreen lets the program run without a display; a platform already set in the environment
    // is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication application(argc, argv);
    auto rings = std::make_unique<Rings>();
    fill(*rings);
    QTemporaryDir folder;

    orvex::dialogs::report::ReportContent content;
    content.created = QDateTime::currentDateTime();
    content.details.operatorName = QStringLiteral("Bench");
    content.details.axis = QStringLiteral("Axis");
    content.details.note = QStringLiteral("full rings");
    content.programVersion = QStringLiteral("bench");
    content.libraryVersion = QStringLiteral("bench");
    content.settings.frequencyRegister = 1;
    content.settings.interpolationCode = 4095;
    content.settings.units = QStringLiteral("counts");
    orvex::dialogs::report::RingOrigin origin;
    origin.source = QStringLiteral("COM3");
    origin.start = content.created;
    // The measurements are made here, outside the timed work, so their cost is in none of the
    // figures.
    content.encoderSignal = orvex::dialogs::report::measurementOf(rings->encoder, origin);
    content.signalStrength = orvex::dialogs::report::measurementOf(rings->strength, origin);
    content.positionVelocity = orvex::dialogs::report::measurementOf(rings->position, origin);
    for (int i = 0; i < 500; ++i) {
        content.alarmLines << QStringLiteral(
            "\tGreen Level \t    12.000\tcounts\t\t   March 5, 2026  at  14:02:33");
    }

    // Each timed run writes to this same path; the temporary folder is removed with its contents
    // when main returns.
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    QString error;
    const double reportMs = medianMs([&] { orvex::dialogs::report::writeReportPdf(path, content, error); });
    // The set only borrows the measurements that content owns, so content must outlive it.
    const orvex::alignment::MeasurementSet set{content.encoderSignal.get(), content.signalStrength.get(),
                                               content.positionVelocity.get(), nullptr};
    const orvex::alignment::Limits limits = orvex::alignment::defaultLimits();
    const double analysisMs = medianMs([&] { (void)orvex::alignment::judgeMeasurement(set, limits); });
    const orvex::plot::UnitScale units{1.0f, 1.0f};
    // Image and painter are made anew in each run, so their set-up counts in the figure. The
    // painter is declared after the image because it has to be destroyed before the device it
    // paints on. The pictures are drawn over one another in one area, as only the time matters.
    const double picturesMs = medianMs([&] {
        QImage image(1200, 900, QImage::Format_RGB32);
        QPainter painter(&image);
        const QRectF area(0, 0, 1200, 900);
        orvex::dialogs::report::drawLissajous(painter, area, content.encoderSignal.get());
        orvex::dialogs::report::drawStrengthAlongTravel(painter, area, content.signalStrength.get(), units,
                                                        content.settings.units, limits);
        orvex::dialogs::report::drawPositionAgainstTime(painter, area, content.positionVelocity.get(), units,
                                                        content.settings.units);
    });
    const orvex::files::CsvUnits csvUnits{QStringLiteral("mm"), 0.001, 1.0};
    const double csvMs = medianMs([&] {
        (void)orvex::files::encoderSignalCsv(rings->encoder, &orvex::plot::strengthPercent);
        (void)orvex::files::signalStrengthCsv(rings->strength, csvUnits, &orvex::plot::strengthPercent);
        (void)orvex::files::positionVelocityCsv(rings->position, csvUnits);
    });

    std::printf("installation report from full rings (median of %d runs)\n", kRuns);
    std::printf("  report PDF          %8.1f ms  %5.1f %% of the %.0f ms goal\n", reportMs,
                100.0 * reportMs / kReportGoalMs, kReportGoalMs);
    // The parts are timed on their own, not inside the report, so their shares need not add up to
    // 100 %: 50 ms beside a report of 400 ms prints as 12.5 %.
    std::printf("    alignment numbers %8.1f ms  %5.1f %% of the report\n", analysisMs,
                100.0 * analysisMs / reportMs);
    std::printf("    three pictures    %8.1f ms  %5.1f %% of the report\n", picturesMs,
                100.0 * picturesMs / reportMs);
    std::printf("  three CSV exports   %8.1f ms  %5.1f %% of the report\n", csvMs, 100.0 * csvMs / reportMs);
    // Only the report decides the exit code: a median of 999.9 ms without an error text gives 0,
    // 1000.0 ms gives 1.
    return error.isEmpty() && reportMs < kReportGoalMs ? 0 : 1;
}
