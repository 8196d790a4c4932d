/*
 * Ties one capture's records to a beginning and a single end. The facts passed to the constructor
 * are const, while the end reason and end time change together under endMutex_. The record logs
 * are filled and read without that mutex.
 */
#include "link/measurement/measurement.h"

#include <utility>

namespace orvex::link {

// At the default capacity each log gets only a table of 1024 empty chunk pointers here; chunks are
// allocated on append, so the logs of the other kinds stay small.
Measurement::Measurement(DataSet kind, MeasurementOrigin origin, QDateTime startedAt,
                         double expectedRecordsPerSecond, std::size_t maxRecords)
    : kind_(kind), origin_(std::move(origin)), startedAt_(std::move(startedAt)),
      expectedRecordsPerSecond_(expectedRecordsPerSecond), encoder_(maxRecords), strength_(maxRecords),
      position_(maxRecords), status_(maxRecords) {}

void Measurement::end(MeasurementEnd reason, QDateTime at) {
    const std::lock_guard lock(endMutex_);
    // The first reason wins: Stopped arriving after Full leaves both the reason and the time
    // untouched.
    if (endReason_ != MeasurementEnd::Running) {
        return;
    }
    endReason_ = reason;
    endedAt_ = at.isValid() ? std::move(at) : QDateTime::currentDateTime();
}

bool Measurement::running() const {
    return endReason() == MeasurementEnd::Running;
}

MeasurementEnd Measurement::endReason() const {
    const std::lock_guard lock(endMutex_);
    return endReason_;
}

QDateTime Measurement::endedAt() const {
    const std::lock_guard lock(endMutex_);
    return endedAt_;
}

double Measurement::durationSeconds() const {
    // The two calls lock separately, which works because an end is never undone: once running() is
    // false, endedAt_ is set.
    const QDateTime until = running() ? QDateTime::currentDateTime() : endedAt();
    return static_cast<double>(startedAt_.msecsTo(until)) * 0.001;
}

std::size_t Measurement::recordCount() const {
    switch (kind_) {
    case DataSet::SetupStatus:
        return status_.size();
    case DataSet::EncoderSignal:
        return encoder_.size();
    case DataSet::SignalStrength:
        return strength_.size();
    case DataSet::PositionVelocity:
        return position_.size();
    }
    return 0;
}

} // namespace orvex::link
