// The frame and placement the secondary windows share: a dialog border with a title and no
// title-bar buttons, optionally kept above every other window, centred on the screen when shown;
// and the rule that every window of the program stays within the usable area of its screen.
#pragma once

#include <QRect>
#include <Qt>

class QCoreApplication;
class QWidget;

namespace orvex::dialogs {

// Window flags of a dialog with a title and no title-bar buttons; stayOnTop keeps it above all
// other windows (a window with a parent always stays above its parent).
Qt::WindowFlags dialogFrameFlags(bool stayOnTop);

// The area of the window's screen (the primary screen before it has one) that windows may use:
// the screen less task bars and docks. Empty without a screen.
QRect availableArea(const QWidget& window);

// Makes the window no larger than the available area of its screen (frame included, as far as its
// minimum size allows) and moves it as little as needed so that its frame lies inside that area;
// where it cannot, its top left corner (title bar) stays on the screen. A maximised or full-screen
// window is left alone.
void keepOnScreen(QWidget& window);

// Moves the window so that its frame is centred on the available area of its screen, after making
// it fit that area (keepOnScreen).
void centreOnScreen(QWidget& window);

// From now on every window the application shows is kept on its screen (keepOnScreen) before it
// appears: a window left partly off the screen, or larger than a small screen, comes back whole.
// Menus, tool tips and other pop-ups are not touched.
void keepWindowsOnScreen(QCoreApplication& application);

} // namespace orvex::dialogs
