// The encoder-signal capture stretch by stretch: each few signal periods fitted on their own, the
// records below the red level left out of the fits (the dropouts report them), and the direction the
// raw pair turns against the angle register.
#pragma once

#include "eval/alignment/measurement_verdict.h"

#include <optional>
#include <span>
#include <vector>

namespace orvex::alignment {

struct FigureAnalysis {
    std::vector<FigureStretch> stretches;
    double periods = 0.0;         // range of the unwrapped angle over the capture
    std::optional<bool> reversed; // the raw pair turns against the angle register somewhere (true),
                                  // with it wherever it could tell (false), or nowhere clearly (none)
    std::optional<Where> reversedAt;
};

// `records` oldest first. Phase errors as fitted (no polarity applied).
FigureAnalysis analyseFigure(std::span<const link::EncoderSample> records);

// The angle of the raw pair about `centre`, as a fraction of a period (0 <= turns < 1).
double pairTurns(double x, double y, double centreX, double centreY);

} // namespace orvex::alignment
