// What the plot tests share: an image with its changed-rectangle record, recording labels, and pixel
// probes.
#pragma once

#include "eval/plot/plot_canvas.h"
#include "eval/plot/plot_frame.h"
#include "eval/plot/plot_labels.h"

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QString>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace orvex::test {

inline const QRgb kBlack = qRgb(0, 0, 0);
inline const QRgb kOlive = qRgb(128, 128, 0);
inline const QRgb kRed = qRgb(255, 0, 0);
inline const QRgb kLime = qRgb(0, 255, 0);

// The plot area's image as the main window holds it, and every rectangle reported as changed.
class TestCanvas {
public:
    explicit TestCanvas(const orvex::plot::PlotFrame& frame);

    orvex::plot::PlotCanvas canvas() {
        return orvex::plot::PlotCanvas(image_, [this](const QRect& rect) { changed_.push_back(rect); });
    }
    QImage& image() { return image_; }

    QRgb at(int x, int y) const { return image_.pixel(x, y) | 0xFF000000u; }
    int count(QRgb colour) const;
    std::vector<QPoint> pixelsOf(QRgb colour) const;

    // Remembers the image and forgets the reported rectangles; changesReported then verifies
    // that every pixel changed since lies inside a reported rectangle.
    void snapshot();
    ::testing::AssertionResult changesReported() const;
    // The rectangles reported since the last snapshot.
    const std::vector<QRect>& reported() const { return changed_; }

private:
    QImage image_;
    QImage before_;
    std::vector<QRect> changed_;
};

class RecordingLabels final : public orvex::plot::PlotLabels {
public:
    void setXValue(int index, const QString& text) override { x[index] = text; }
    void setYValue(int index, const QString& text) override { y[index] = text; }
    void setTimeText(const QString& text) override {
        time = text;
        ++timeWrites;
    }

    std::map<int, QString> x;
    std::map<int, QString> y;
    QString time;
    int timeWrites = 0;
};

} // namespace orvex::test
