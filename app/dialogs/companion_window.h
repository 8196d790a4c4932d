// A companion window works beside the main window while the technician goes on using the displays
// (the Alignment window). Moving between it and the main window is not the main window coming back
// to the front: its figures stay as they are.
#pragma once

class QWidget;

namespace orvex::dialogs {

void markAsCompanion(QWidget& window);

// Whether `window` is a companion or a window opened from one (its editor, its messages).
bool belongsToCompanion(const QWidget* window);

} // namespace orvex::dialogs
