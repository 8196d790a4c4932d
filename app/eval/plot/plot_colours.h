// The colours of the plots: black background, olive grid, red and lime traces.
#pragma once

#include <QColor>

namespace orvex::plot::plotcolour {

inline const QColor kBackground{0, 0, 0};
inline const QColor kGrid{128, 128, 0};
inline const QColor kRed{255, 0, 0};  // pre-processed signal, velocity
inline const QColor kLime{0, 255, 0}; // processed signal, signal strength, position

} // namespace orvex::plot::plotcolour
