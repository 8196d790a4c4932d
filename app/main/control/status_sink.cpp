#include "main/control/status_sink.h"

#include "main/control/main_controller.h"
#include "main/main_form.h"

namespace orvex {

void StatusSink::EvaluateStatus(int32_t position, float level, uint16_t status, float elapsed, bool replay,
                                bool valid) {
    const StatusUpdate update =
        c_.evaluator().EvaluateStatus(position, level, status, elapsed, replay, valid);
    c_.form().applyStatusUpdate(update);
    if (update.alarmLine) {
        c_.state().alarmLines.prepend(*update.alarmLine);
    }
}

QStringList StatusSink::AlarmHistoryLines() const {
    return c_.state().alarmLines;
}

void StatusSink::ClearAlarmHistory() {
    c_.state().alarmLines.clear();
    c_.ResetAlarmLamps();
    c_.evaluator().historyCleared();
}

} // namespace orvex
