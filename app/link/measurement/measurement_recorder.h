// What an acquisition thread writes into the measurement it belongs to: each record kept with the time
// it left the electronics, each record refused, and the end. A log that fills up ends the measurement
// as Full, and the records after it are not part of it. A recorder made without a measurement records
// nothing (a replay, or a link without a measurement book).
#pragma once

#include <cstdint>
#include <memory>

namespace orvex::link {

class Measurement;

class MeasurementRecorder {
public:
    MeasurementRecorder();
    explicit MeasurementRecorder(std::shared_ptr<Measurement> measurement);
    ~MeasurementRecorder();
    MeasurementRecorder(MeasurementRecorder&&) noexcept;
    MeasurementRecorder& operator=(MeasurementRecorder&&) noexcept;

    // Acquisition thread. `t`: seconds since the measurement's start when the record left the
    // electronics.
    void encoder(double t, uint16_t xAD, uint16_t yAD, uint16_t angle, uint16_t mag);
    void strength(double t, int32_t position, uint16_t xAD, uint16_t yAD);
    void position(double t, int32_t position, float velocity);
    void status(double t, int32_t position, uint32_t xAD, uint32_t yAD, uint32_t status);
    void refused();

    // The acquisition ended: Stopped, or ConnectionLost when the stream failed. A measurement already
    // ended (Full, or by a new session) keeps its end.
    void end(bool connectionLost);

    const std::shared_ptr<Measurement>& measurement() const { return measurement_; }

private:
    // A record that did not fit: the measurement ends Full and records nothing more.
    void full();

    std::shared_ptr<Measurement> measurement_;
    bool recording_ = false;
};

} // namespace orvex::link
