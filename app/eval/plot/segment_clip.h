// Cuts a line segment to a rectangle before its ends become pixel coordinates, so that a point far
// outside the plot (a position outside a fixed range) never overflows an integer conversion.
#pragma once

#include <QPointF>
#include <QRectF>

namespace orvex::plot {

// Shortens the segment from `from` to `to` to the part inside `box` (edges included). Returns false
// when no part of it lies inside or a coordinate is not finite; the points are then unspecified.
bool clipSegment(QPointF& from, QPointF& to, const QRectF& box);

} // namespace orvex::plot
