// The Status and Setup display's side of the status polling thread: each sample is evaluated and
// shown, and a new alarm condition goes to the top of the alarm history. Also the keeper of that
// history for the alarm history window, and of the alarm lamps.
#pragma once

#include "dialogs/alarm_history_keeper.h"
#include "link/status_display.h"

#include <QStringList>

namespace orvex::status {
class AlarmHistory;
class StatusEvaluator;
} // namespace orvex::status

namespace orvex::main {

class TMainForm;

class StatusSink : public link::StatusDisplay, public dialogs::AlarmHistoryKeeper {
public:
    StatusSink(status::AlarmHistory& history, TMainForm& form, status::StatusEvaluator& evaluator)
        : history_(history), form_(form), evaluator_(evaluator) {}

    void EvaluateStatus(int32_t position, float level, uint16_t status, float elapsed, bool replay,
                        bool valid) override;

    QStringList AlarmHistoryLines() const override;
    qint64 DroppedAlarmHistoryLines() const override;
    void ClearAlarmHistory() override;

    // Shows the alarm lamps out (display and evaluation).
    void ResetAlarmLamps();

private:
    status::AlarmHistory& history_;
    TMainForm& form_;
    status::StatusEvaluator& evaluator_;
};

} // namespace orvex::main
