// The alarm history kept in memory: the lines newest first, at most kKeptLines of them. A flickering
// signal adds lines for as long as it flickers (some six a second), so the oldest are dropped and
// counted, and the history window says how many went.
#pragma once

#include <QString>
#include <QStringList>

namespace orvex::status {

class AlarmHistory {
public:
    static constexpr qsizetype kKeptLines = 5000;

    // Puts `line` on top; drops the oldest line beyond kKeptLines.
    void addNewest(const QString& line);
    // Empties the history and forgets the dropped lines.
    void clear();

    const QStringList& lines() const { return lines_; }
    // Lines dropped since the last clear because newer ones took their place.
    qint64 droppedLines() const { return dropped_; }

private:
    QStringList lines_;
    qint64 dropped_ = 0;
};

} // namespace orvex::status
