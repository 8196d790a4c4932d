/*
 * Runs each polled sample through the evaluator, then shows the result on the form and records an
 * alarm line if the update carries one. Form and evaluator each keep their own side of the lamps,
 * so a reset has to reach both.
 */
#include "main/control/status_sink.h"

#include "eval/status/alarm_history.h"
#include "eval/status/status_evaluator.h"
#include "main/main_form.h"

namespace orvex::main {

void StatusSink::EvaluateStatus(int32_t position, float level, uint16_t status, float elapsed, bool replay,
                                bool valid) {
    const status::StatusUpdate update =
        evaluator_.EvaluateStatus(position, level, status, elapsed, replay, valid);
    form_.applyStatusUpdate(update);
    // An update without a line leaves the history untouched.
    if (update.alarmLine) {
        history_.addNewest(*update.alarmLine);
    }
}

QStringList StatusSink::AlarmHistoryLines() const {
    return history_.lines();
}

qint64 StatusSink::DroppedAlarmHistoryLines() const {
    return history_.droppedLines();
}

void StatusSink::ClearAlarmHistory() {
    history_.clear();
    ResetAlarmLamps();
    evaluator_.historyCleared();
}

void StatusSink::ResetAlarmLamps() {
    form_.ResetAlarmLamps();
    evaluator_.resetLamps();
}

} // namespace orvex::main
