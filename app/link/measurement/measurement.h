// One measurement: one deliberate capture of one kind of data, from its start to its end, with every
// record the electronics sent in between that the line delivered intact, the electronics' identity and
// the settings in force. It is independent of the display rings: a ring holds what a display shows, a
// measurement holds what is judged. Nothing from before its start belongs to it; a stop, a settings
// change, a reset or a reconnect ends it.
//
// The acquisition thread appends records; the window side reads them at any time (RecordLog). The
// origin is fixed at creation; the end is set once.
#pragma once

#include "link/data_set.h"
#include "link/measurement/record_log.h"

#include <QDateTime>
#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace orvex::link {

// `t` is seconds since the measurement's start, when the record left the electronics (records that
// came back to back on the line are their line time apart, however late they were read).
struct EncoderSample {
    double t = 0.0;
    uint16_t xAD = 0;   // raw register 0x65
    uint16_t yAD = 0;   // raw register 0x64
    uint16_t angle = 0; // raw register 0x67
    uint16_t mag = 0;   // raw register 0x26
};
struct StrengthSample {
    double t = 0.0;
    int32_t position = 0; // counts, relative to the link's zero offset
    uint16_t xAD = 0;
    uint16_t yAD = 0;
};
struct PositionSample {
    double t = 0.0;
    int32_t position = 0;  // counts, relative to the link's zero offset
    float velocity = 0.0f; // counts per second
};
struct StatusSample {
    double t = 0.0;
    int32_t position = 0;
    uint32_t xAD = 0;
    uint32_t yAD = 0;
    uint32_t status = 0;
};

// Where a measurement's records came from and what was set while they were taken.
struct MeasurementOrigin {
    bool live = true;
    QString source;        // live: the port ("COM3"); a file: its name
    int session = 0;       // live: the connection session it belongs to; each loaded file has its own
    QString electronics;   // "ZE70c" / "ZE70x"; empty when not known (a loaded file)
    int interpolation = 0; // N (4..4096); 0 when not known
    int frequencyCode = 0; // output frequency register; 0 when not known
    QString units;         // the display units' name
    double unitsPerCount = 0.0;
    QString grating;  // the grating line, as the encoder set-up names it
    int lineBaud = 0; // line speed while streaming; 0 for a file
};

enum class MeasurementEnd {
    Running,
    Stopped,         // the user stopped it (Stop, another display, a file load)
    SettingsChanged, // interpolation, frequency, units or grating changed
    Reset,           // the electronics or the position were reset
    Reconnected,     // the connection was lost or made anew
    ConnectionLost,  // the stream failed
    Full,            // the log reached its capacity: what follows is not part of it
    Loaded,          // a file: complete as it was read
};

class Measurement {
public:
    // Records each log can hold: about 3.8 h of the busiest stream at 38400 baud.
    static constexpr std::size_t kMaxRecords = std::size_t{1} << 22;

    // `expectedRecordsPerSecond`: what an intact line delivers (0 when not known, for a file);
    // `maxRecords`: what each log can hold.
    Measurement(DataSet kind, MeasurementOrigin origin, QDateTime startedAt, double expectedRecordsPerSecond,
                std::size_t maxRecords = kMaxRecords);

    DataSet kind() const { return kind_; }
    const MeasurementOrigin& origin() const { return origin_; }
    QDateTime startedAt() const { return startedAt_; }
    double expectedRecordsPerSecond() const { return expectedRecordsPerSecond_; }

    // Sets the end once (later calls are ignored); `at` defaults to now.
    void end(MeasurementEnd reason, QDateTime at = {});
    bool running() const;
    MeasurementEnd endReason() const;
    QDateTime endedAt() const; // invalid while running
    // Seconds the measurement covers: start to end (to now while running).
    double durationSeconds() const;

    // The log of this measurement's kind; the others stay empty.
    RecordLog<EncoderSample>& encoder() { return encoder_; }
    RecordLog<StrengthSample>& strength() { return strength_; }
    RecordLog<PositionSample>& position() { return position_; }
    RecordLog<StatusSample>& status() { return status_; }
    const RecordLog<EncoderSample>& encoder() const { return encoder_; }
    const RecordLog<StrengthSample>& strength() const { return strength_; }
    const RecordLog<PositionSample>& position() const { return position_; }
    const RecordLog<StatusSample>& status() const { return status_; }
    // Records kept, whatever the kind.
    std::size_t recordCount() const;

    // The line's findings, written by the acquisition thread: records that arrived but could not be
    // real (a frame check failed, a position the electronics could not have counted to).
    std::atomic<int64_t> refusedRecords{0};

private:
    const DataSet kind_;
    const MeasurementOrigin origin_;
    const QDateTime startedAt_;
    const double expectedRecordsPerSecond_;
    mutable std::mutex endMutex_;
    MeasurementEnd endReason_ = MeasurementEnd::Running;
    QDateTime endedAt_;
    RecordLog<EncoderSample> encoder_;
    RecordLog<StrengthSample> strength_;
    RecordLog<PositionSample> position_;
    RecordLog<StatusSample> status_;
};

} // namespace orvex::link
