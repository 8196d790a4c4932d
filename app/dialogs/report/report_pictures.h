// The report's pictures, painted by the display's own plots from the rings (not screenshots): the
// Lissajous figure, the signal strength along the travel with the gauge's band limits, and position
// and velocity against time. Each ring is drawn whole, as a stopped display shows it.
#pragma once

#include "eval/plot/unit_scale.h"
#include "link/data_set.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <array>
#include <cstddef>

namespace orvex::dialogs::report {

// A plot's image and the axis texts its plot wrote: x[0] the left end .. x[4] the right end; left and
// right from the top down.
struct Picture {
    QImage image;
    std::array<QString, 5> x;
    std::array<QString, 5> left;
    std::array<QString, 5> right;
};

// The gauge's band limits as percent of the graph's full height (the over-signal level, 100 %, is the
// top edge): Optimal above 230, Good above 154, Marginal above 123 of 512.
struct BandLine {
    const char* name;
    double percent;
};
std::array<BandLine, 3> gaugeBandLines();
// The colour of a band's line (0 Optimal, 1 Good, 2 Marginal), on the graph and in its legend.
QColor bandLineColour(std::size_t band);

// Each draws an empty plot for a null or empty ring.
Picture lissajousPicture(const link::EncoderSignalRing* ring);
Picture strengthPicture(const link::SignalStrengthRing* ring, const plot::UnitScale& units);
Picture positionPicture(const link::PositionVelocityRing* ring, const plot::UnitScale& units);

} // namespace orvex::dialogs::report
