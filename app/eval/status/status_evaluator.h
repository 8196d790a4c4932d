// Turns each Status and Setup sample into what the display shows: position and time texts, alarm
// lamps, index lamp and text, the signal-level gauge and at most one new alarm history line. Keeps
// the alarm runs and the index state between samples. Window thread only.
#pragma once

#include "eval/status/alarm_conditions.h"
#include "eval/status/index_tracker.h"
#include "eval/status/status_inputs.h"
#include "eval/status/status_update.h"

#include <QDateTime>
#include <QLocale>
#include <cstdint>
#include <functional>

namespace orvex::status {

class StatusEvaluator {
public:
    using Clock = std::function<QDateTime()>;

    // clock gives the local date and time stamped on alarm history lines (default: now); locale
    // gives the month names (default: the system's locale).
    explicit StatusEvaluator(Clock clock = {}, QLocale locale = QLocale::system());

    void setInputs(const StatusInputs& inputs) { inputs_ = inputs; }
    const StatusInputs& inputs() const { return inputs_; }

    // One sample: position in counts (relative to the software zero), signal level, status word
    // (register 0x21), elapsed seconds; replay: a buffered sample (adds no history line); valid:
    // the level is a complete average (otherwise the gauge keeps its state).
    StatusUpdate EvaluateStatus(std::int32_t position, float level, std::uint16_t status, float elapsed,
                                bool replay, bool valid);

    // An index centring was started: the lamp blinks until the electronics report the index centred.
    void startIndexCentring() { index_.startCentring(); }
    // The Status and Setup display was set up: the at-index latch is cleared.
    void clearAtIndex() { index_.clearAtIndex(); }
    // The alarm history was cleared: the next sample logs the conditions that hold again.
    void historyCleared() { conditions_.forgetLogged(); }
    // The Reset button: all three alarm lamps go out.
    void resetLamps() { lamps_ = {}; }
    // A new search: index state and alarm conditions as at start-up (the lamps are left alone).
    void resetIndexAndAlarms();

    const AlarmLamps& lamps() const { return lamps_; }
    const IndexTracker& index() const { return index_; }

private:
    QString positionText(std::int32_t position) const;
    void lightAlarmLamps(std::uint16_t status);
    GaugeReading evaluateLevel(float level);

    Clock clock_;
    QLocale locale_;
    StatusInputs inputs_;
    AlarmConditions conditions_;
    AlarmLamps lamps_;
    IndexTracker index_;
};

} // namespace orvex::status
