// Where a plot draws: an image owned by the caller (the plot area's off-screen image) and the callback
// that tells the caller which rectangle changed, so that only that part is repainted.
#pragma once

#include <QImage>
#include <QRect>
#include <functional>

namespace orvex::plot {

class PlotCanvas {
public:
    using ChangedCallback = std::function<void(const QRect&)>;

    // The image must outlive every plot drawing into it; it may be resized (reassigned) between calls.
    explicit PlotCanvas(QImage& image, ChangedCallback changed = {});

    QImage& image() const { return *image_; }

    // Reports a changed rectangle, limited to the image; one that misses the image is not reported.
    void markChanged(const QRect& rect) const;

private:
    QImage* image_;
    ChangedCallback changed_;
};

} // namespace orvex::plot
