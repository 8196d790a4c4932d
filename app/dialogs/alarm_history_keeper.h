// What the alarm history window needs from the window that keeps the history (the main window):
// the list itself and the clearing that also puts the alarm lamps out.
#pragma once

#include <QStringList>

namespace orvex::dialogs {

class AlarmHistoryKeeper {
public:
    virtual ~AlarmHistoryKeeper() = default;

    // The alarm history lines, newest first (index 0).
    virtual QStringList AlarmHistoryLines() const = 0;
    // Older lines the keeper dropped to keep the history bounded (since the last clear).
    virtual qint64 DroppedAlarmHistoryLines() const = 0;

    // Clears the list, sets the three alarm lamps (YellowShape, RedShape, OverSignalShape) to the
    // neutral colour and the red, yellow, green and over-signal runs to 0, so that the condition of
    // the next evaluated sample is logged again as a new line.
    virtual void ClearAlarmHistory() = 0;
};

} // namespace orvex::dialogs
