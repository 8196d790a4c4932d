/*
 * Cuts a segment to a box by narrowing a parameter range edge by edge, then moves only the ends
 * whose side of the range was narrowed, so an end already inside keeps its exact coordinates.
 */
#include "eval/plot/segment_clip.h"

#include <cmath>

namespace orvex::plot {

bool clipSegment(QPointF& from, QPointF& to, const QRectF& box) {
    const double x0 = from.x();
    const double y0 = from.y();
    const double dx = to.x() - x0;
    const double dy = to.y() - y0;
    // The differences are tested too, because two finite coordinates far apart can overflow to
    // infinity.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(dx) || !std::isfinite(dy)) {
        return false;
    }
    // Liang-Barsky: the segment is from + t (to - from) for t in [enter, leave].
    double enter = 0.0;
    double leave = 1.0;
    const auto limit = [&enter, &leave](double p, double q) {
        if (p == 0.0) {
            return q >= 0.0; // parallel to this edge: inside or not at all
        }
        const double t = q / p;
        if (p < 0.0) {
            if (t > leave) {
                return false;
            }
            if (t > enter) {
                enter = t;
            }
        } else {
            if (t < enter) {
                return false;
            }
            if (t < leave) {
                leave = t;
            }
        }
        return true;
    };
    // Negative p means entering across that edge, positive p leaving. For x from -50 to 150 and a
    // box from 0 to 100, the left edge gives enter = 50/200 = 0.25 and the right edge leave =
    // 150/200 = 0.75, so x runs from 0 to 100.
    if (!limit(-dx, x0 - box.left()) || !limit(dx, box.right() - x0) || !limit(-dy, y0 - box.top()) ||
        !limit(dy, box.bottom() - y0)) {
        return false;
    }
    if (leave < 1.0) {
        to = QPointF(x0 + leave * dx, y0 + leave * dy);
    }
    if (enter > 0.0) {
        from = QPointF(x0 + enter * dx, y0 + enter * dy);
    }
    return true;
}

} // namespace orvex::plot
