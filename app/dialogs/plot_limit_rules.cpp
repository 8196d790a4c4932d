/*
 * Judges each range as the graphs will draw it, by running position and velocity maxima through
 * the plot's own widening functions before comparing them with the minimum.
 */
#include "dialogs/plot_limit_rules.h"

#include "eval/plot/graph_scales.h"

namespace orvex::dialogs {

bool strengthRangeDrawable(std::int32_t minimum, std::int32_t maximum) {
    return maximum > minimum;
}

bool positionRangeDrawable(std::int32_t minimum, std::int32_t maximum) {
    return plot::widenedPositionMaximum(maximum, minimum) > minimum;
}

bool velocityRangeDrawable(float minimum, float maximum) {
    return plot::widenedVelocityMaximum(maximum, minimum) > minimum;
}

} // namespace orvex::dialogs
