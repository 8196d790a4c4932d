// The frame and placement the secondary windows share: a dialog border with a title and no
// title-bar buttons, optionally kept above every other window, centred on the screen when shown.
#pragma once

#include <Qt>

class QWidget;

namespace orvex {

// Window flags of a dialog with a title and no title-bar buttons; stayOnTop keeps it above all
// other windows (a window with a parent always stays above its parent).
Qt::WindowFlags dialogFrameFlags(bool stayOnTop);

// Moves the window so that its frame is centred on the available area of its screen.
void centreOnScreen(QWidget& window);

} // namespace orvex
