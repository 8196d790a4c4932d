// Which alarm conditions of the Status and Setup display hold, and which of them the alarm history
// has already announced. The history records changes, not samples: a condition gets its line when
// it begins and none while it lasts.
//
// The conditions: a red or a yellow alarm from the status word (red wins when both bits are set),
// an over-signal from the averaged signal level, and the green level: neither alarm bit and a level
// known not to be above full scale. Over-signal is a condition of its own, so a steady over-signal
// is one line and not a green level that keeps coming back.
#pragma once

#include "eval/status/alarm_line.h"

#include <array>
#include <cstdint>
#include <optional>

namespace orvex::status {

class AlarmConditions {
public:
    // One live sample: its status word (register 0x21) and, when the sample completed a level
    // average, whether that level is above full scale (otherwise the last level known holds).
    // Returns the condition whose line this sample adds, if any. At most one line per sample: a
    // condition that begins together with another one is logged with the next sample if it still
    // holds; an over-signal goes first, because the level just measured explains the alarm bits.
    std::optional<AlarmKind> next(std::uint16_t status, std::optional<bool> overSignal);

    // The history was cleared: the conditions that still hold are logged again with the next sample.
    void forgetLogged() { logged_ = {}; }
    // New electronics: nothing is known of their level yet and nothing has been logged.
    void reset();

private:
    std::optional<bool> overSignal_;
    std::array<bool, 4> logged_{}; // by AlarmKind: logged when it began and holding since
};

} // namespace orvex::status
