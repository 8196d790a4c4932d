// The Status and Setup display's side of the status polling thread: each sample is evaluated and
// shown, and a new alarm condition goes to the top of the alarm history. Also the keeper of that
// history for the alarm history window.
#pragma once

#include "dialogs/alarm_history_keeper.h"
#include "link/status_display.h"

namespace orvex {

class MainController;

class StatusSink : public StatusDisplay, public AlarmHistoryKeeper {
public:
    explicit StatusSink(MainController& controller) : c_(controller) {}

    void EvaluateStatus(int32_t position, float level, uint16_t status, float elapsed, bool replay,
                        bool valid) override;

    QStringList AlarmHistoryLines() const override;
    void ClearAlarmHistory() override;

private:
    MainController& c_;
};

} // namespace orvex
