/*
 * Keeps the newest alarm lines first and counts each line dropped beyond the kept limit.
 */
#include "eval/status/alarm_history.h"

namespace orvex::status {

void AlarmHistory::addNewest(const QString& line) {
    lines_.prepend(line);
    if (lines_.size() > kKeptLines) {
        lines_.removeLast();
        ++dropped_;
    }
}

void AlarmHistory::clear() {
    lines_.clear();
    dropped_ = 0;
}

} // namespace orvex::status
