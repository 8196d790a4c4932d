// Least-squares fit of a general conic to the Lissajous points, read as the two channels of an
// encoder: x = Ax cos t + x0, y = Ay sin(t + phi) + y0. Nothing assumes equal amplitudes or
// quadrature, so a mismatch shows in the amplitudes and a skew in the phase error.
#pragma once

#include <optional>
#include <span>

namespace orvex::alignment {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

struct Ellipse {
    double centreX = 0.0; // offsets of the channels, in the points' units
    double centreY = 0.0;
    double amplitudeX = 0.0; // half the extent of each channel
    double amplitudeY = 0.0;
    // phi in degrees, as in y = Ay sin(t + phi) against x = Ax cos t: zero when the channels are
    // exactly a quarter period apart.
    double phaseErrorDegrees = 0.0;
};

// The conic a x² + b xy + c y² + d x + e y + f = 0 with a + c = 1 that fits the points best in the
// algebraic sense. None when the points do not determine an ellipse (fewer than five, all on a line,
// or a hyperbola or parabola fits better).
std::optional<Ellipse> fitEllipse(std::span<const Point> points);

} // namespace orvex::alignment
