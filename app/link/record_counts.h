// What a live stream's line delivered: records received (each whole record that began where one was
// expected, and each record kept) and how many of them the electronics could not have sent. A line
// that needs refusals is a finding of its own: the cable or its surroundings spoil records.
#pragma once

#include <QString>

namespace orvex::link {

struct RecordCounts {
    int refused = 0;
    int received = 0;
};

// "the line corrupted N of M records — check the cable", or empty when nothing was refused.
inline QString lineFindingText(const RecordCounts& counts) {
    if (counts.refused <= 0) {
        return {};
    }
    return QStringLiteral("the line corrupted %1 of %2 records \u2014 check the cable")
        .arg(counts.refused)
        .arg(counts.received);
}

} // namespace orvex::link
