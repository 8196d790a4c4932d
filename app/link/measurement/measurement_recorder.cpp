/*
 * Forwards an acquisition's records to the log of its measurement while recording_ is set. The
 * flag starts out true just when a measurement was passed in, and it is cleared by a full log or
 * by the end of the acquisition.
 */
#include "link/measurement/measurement_recorder.h"

#include "link/measurement/measurement.h"

#include <utility>

namespace orvex::link {

MeasurementRecorder::MeasurementRecorder() = default;

MeasurementRecorder::MeasurementRecorder(std::shared_ptr<Measurement> measurement)
    : measurement_(std::move(measurement)), recording_(measurement_ != nullptr) {}

MeasurementRecorder::~MeasurementRecorder() = default;
MeasurementRecorder::MeasurementRecorder(MeasurementRecorder&&) noexcept = default;
MeasurementRecorder& MeasurementRecorder::operator=(MeasurementRecorder&&) noexcept = default;

void MeasurementRecorder::full() {
    recording_ = false;
    measurement_->end(MeasurementEnd::Full);
}

void MeasurementRecorder::encoder(double t, uint16_t xAD, uint16_t yAD, uint16_t angle, uint16_t mag) {
    // recording_ is tested first, so a recorder made without a measurement never dereferences the
    // null pointer. A false append means the log is at capacity: this record is dropped and the
    // measurement ends.
    if (recording_ && !measurement_->encoder().append(EncoderSample{t, xAD, yAD, angle, mag})) {
        full();
    }
}

void MeasurementRecorder::strength(double t, int32_t position, uint16_t xAD, uint16_t yAD) {
    if (recording_ && !measurement_->strength().append(StrengthSample{t, position, xAD, yAD})) {
        full();
    }
}

void MeasurementRecorder::position(double t, int32_t position, float velocity) {
    if (recording_ && !measurement_->position().append(PositionSample{t, position, velocity})) {
        full();
    }
}

void MeasurementRecorder::status(double t, int32_t position, uint32_t xAD, uint32_t yAD, uint32_t status) {
    if (recording_ && !measurement_->status().append(StatusSample{t, position, xAD, yAD, status})) {
        full();
    }
}

void MeasurementRecorder::refused() {
    // Refusals stop counting when recording stops, as the records do.
    if (recording_) {
        measurement_->refusedRecords.fetch_add(1);
    }
}

void MeasurementRecorder::end(bool connectionLost) {
    // Tests the pointer, not recording_, which is already false after full(); the measurement then
    // ignores this second end and stays Full.
    if (measurement_) {
        measurement_->end(connectionLost ? MeasurementEnd::ConnectionLost : MeasurementEnd::Stopped);
    }
    recording_ = false;
}

} // namespace orvex::link
