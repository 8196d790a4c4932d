/*
 * Plots encoder readings into an off-screen image, each as a red dot from its xAD and yAD pair and
 * a green dot from its angle and magnitude. Erasing repaints the same dots in black, which also
 * cuts the grid, so a batch erases first, then restores the grid, then draws. Batches are timed
 * and counted; single samples are not.
 */
#include "encoder_image_sink.h"

#include "ze70_registers.hpp"

#include <QPainter>
#include <cmath>

using namespace orvex::link;

namespace orvex::bench {

namespace {
constexpr int kSide = 400; // the medium layout's plot square
constexpr int kCells = 8;
} // namespace

EncoderImageSink::EncoderImageSink() : image_(kSide, kSide, QImage::Format_RGB32) {
    ClearEncoderPlot();
}

void EncoderImageSink::ClearEncoderPlot() {
    image_.fill(Qt::black);
    drawGrid();
}

void EncoderImageSink::drawGrid() {
    QPainter painter(&image_);
    painter.setPen(QPen(QColor(128, 128, 0), 1));
    for (int k = 1; k < kCells; ++k) {
        const int at = k * kSide / kCells;
        painter.drawLine(at, 0, at, kSide);
        painter.drawLine(0, at, kSide, at);
    }
}

void EncoderImageSink::drawSample(const EncoderReading& sample, bool erase) {
    const auto pixel = [](uint16_t value) {
        // Floor keeps pixels even across the centre: -0.5 lands on 199 and 0.5 on 200, where a
        // plain cast would put both on 200.
        const float f = static_cast<float>(ze70::decodeAD(value)) * 0.000244140625f * 1.15f;
        return static_cast<int>(std::floor(static_cast<float>(kSide) * f)) + kSide / 2;
    };
    const double theta = ze70::twelveBitValue(sample.angle) * 0.000244140625 * 6.28318530717958;
    // The low four bits are dropped; a full 4095 reaches about 279 pixels from the centre, beyond
    // the 200 available, and QPainter clips it.
    const double radius = (sample.magnitude >> 4) * 0.00014832358748481168 * 1.15;
    const int px = static_cast<int>(std::floor(kSide * radius * std::cos(theta))) + kSide / 2;
    const int py = static_cast<int>(std::floor(kSide * radius * std::sin(theta))) + kSide / 2;
    QPainter painter(&image_);
    painter.setPen(QPen(erase ? Qt::black : Qt::red, 2));
    painter.drawLine(pixel(sample.xAD), pixel(sample.yAD), pixel(sample.xAD) + 1, pixel(sample.yAD) + 1);
    painter.setPen(QPen(erase ? Qt::black : Qt::green, 2));
    painter.drawLine(px, py, px + 1, py + 1);
}

void EncoderImageSink::PlotEncoderSample(bool erase, uint16_t xAD, uint16_t yAD, uint16_t magnitude,
                                         uint16_t angle, float) {
    drawSample({xAD, yAD, magnitude, angle}, erase);
}

void EncoderImageSink::PlotEncoderBatch(bool erase, const EncoderBatch& draw,
                                        const EncoderBatch& eraseSamples, float) {
    const auto start = std::chrono::steady_clock::now();
    if (erase) {
        for (const EncoderReading& sample : eraseSamples) {
            drawSample(sample, true);
        }
    }
    drawGrid();
    for (const EncoderReading& sample : draw) {
        drawSample(sample, false);
    }
    // Taken before the callback runs, so its cost stays out of the batch times.
    const auto took = std::chrono::steady_clock::now() - start;
    timeInBatches_ += took;
    longest_ = std::max(longest_, std::chrono::duration_cast<std::chrono::nanoseconds>(took));
    ++batches_;
    if (afterBatch) {
        afterBatch();
    }
}

} // namespace orvex::bench
