/*
 * Holds the target image by pointer and passes on changed rectangles, cut to the image's size at
 * the time of the call.
 */
#include "eval/plot/plot_canvas.h"

#include <utility>

namespace orvex::plot {

PlotCanvas::PlotCanvas(QImage& image, ChangedCallback changed)
    : image_(&image), changed_(std::move(changed)) {}

void PlotCanvas::markChanged(const QRect& rect) const {
    if (!changed_) {
        return;
    }
    const QRect visible = rect.intersected(image_->rect());
    if (!visible.isEmpty()) {
        changed_(visible);
    }
}

} // namespace orvex::plot
