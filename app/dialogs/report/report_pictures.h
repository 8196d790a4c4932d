// The report's pictures, drawn from its measurements for paper: the Lissajous figure, the signal
// strength along the travel with the limits it is judged by, and position and velocity against time.
// Each shows its whole measurement (long traces reduced per column, so no peak or dip is lost) and
// says so when there is none.
#pragma once

#include "eval/alignment/tolerance.h"
#include "eval/plot/unit_scale.h"
#include "link/measurement/measurement.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace orvex::dialogs::report {

// The raw A/D pair and the processed pair (angle and magnitude), yAD against xAD in % of full scale;
// square, its y labels on the right.
void drawLissajous(QPainter& painter, const QRectF& area, const link::Measurement* encoder);
// The A/D vector's length against the position in `units`, with the pass and warn limits.
void drawStrengthAlongTravel(QPainter& painter, const QRectF& area, const link::Measurement* strength,
                             const plot::UnitScale& scale, const QString& units,
                             const alignment::Limits& limits);
// Position in `units` against seconds since the measurement's start.
void drawPositionAgainstTime(QPainter& painter, const QRectF& area, const link::Measurement* position,
                             const plot::UnitScale& scale, const QString& units);
// Velocity in `units`/s against seconds since the measurement's start.
void drawVelocityAgainstTime(QPainter& painter, const QRectF& area, const link::Measurement* position,
                             const plot::UnitScale& scale, const QString& units);

} // namespace orvex::dialogs::report
