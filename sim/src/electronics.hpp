// The ZE70 electronics behind the line: the register file, the position counter, status, index
// centring, resets, controller information and EPOT. Times are model seconds.
//
// Angle (0x27 low word, 0x2A) and Mag (0x26) are formed from the pair the electronics see: the raw
// pair, or with Config::signal.corrected the pair corrected by registers 0x10..0x14 (see
// signal_correction.hpp); xAD and yAD are always the raw pair. With one channel inverted the pair
// turns against the motion and so does the counter.
//
// Register numbers are the low six bits of the register byte, so 0x27 and 0x67 read the same register.
//   0x00 GenReg0 (the last command data & 0x37)   0x02 frequency (data & 0x1F)   0x03 interpolation (N-1)<<4
//   0x04..0x0A, 0x10..0x14 engineering registers, stored as written
//   0x20 version  0x21 status  0x24 yAD  0x25 xAD  0x26 Mag  0x27/0x28/0x29 position bits 0-11 (in 4-15),
//   12-27, 28-29  0x2A angle of the (x, y) vector, 16 bits  0x2B/0x2C index window edges (phase in 4-15)
//   any other number: stored as written, 0 at power-on. Writes to 0x20..0x2C are ignored.
//
// The older family addresses registers by the high byte of a 16-bit address word:
//   40 status  41 version  42 yAD  43 xAD  44 Mag  45 angle (0x27)  46/07/08 position bits 0-11, 12-23,
//   24-29 as plain numbers  49/4C index window edges  4F frequency  50 interpolation code (N-1)
//   51 index angle (0x04)  52..56 gain X, offset X, gain Y, offset Y, phase (0x10..0x14)
//   any other high byte: register (byte & 0x3F).
//
// Reading the high position word (0x29/0x69, older 0x08) latches the counter: the middle and low
// words read after it (within 100 ms) come from the same count, so a position read as three
// registers never tears while the scale moves. Reading the low word, any write and a reset release
// the latch. Streamed records take every value from one sample anyway.
#pragma once

#include "encoder_model.hpp"
#include "noise_source.hpp"
#include "ze70sim/config.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ze70sim {

class Electronics {
public:
    explicit Electronics(const Config& config);

    // A read from the line: a fresh sample (the noise sequence advances).
    uint16_t read(uint8_t registerByte, double t);
    // What read() would answer at t, without advancing the noise.
    uint16_t peek(uint8_t registerByte, double t) const;
    // One streamed record: every register of the list from the same sample.
    std::vector<uint16_t> readList(std::span<const uint8_t> list, double t);
    void write(uint8_t registerByte, uint16_t data, double t);

    // The older family's 16-bit address forms.
    uint16_t readAddress(uint16_t address, double t);
    void writeAddress(uint16_t address, uint16_t data, double t);

    uint16_t controllerVersion() const { return controllerVersion_; }
    uint16_t firmwareChecksum() const { return firmwareChecksum_; }
    uint32_t powerOnHours(double t) const;
    uint32_t powerOnCycles() const { return powerOnCycles_; }
    // Registers, position counter and index state back to their power-on values; one more power-on cycle.
    void softwareReset(double t);

    void writeEpot(uint16_t value) { epot_ = value; }
    void flashEpot() { epotFlashed_ = epot_; }
    uint32_t readEpot() const { return uint32_t{epot_} | (uint32_t{epotFlashed_} << 16); }

    EncoderModel& model() { return model_; }
    const EncoderModel& model() const { return model_; }
    int32_t positionCounts(double t) const; // 30-bit two's complement, sign-extended
    int interpolation() const;              // N from register 0x03
    uint16_t status(double t) const;

    void setIndexPosition(double periods) { indexPosition_ = periods; }
    void setVersionRegister(uint16_t value) { version_ = value; }
    void setControllerVersion(uint16_t value) { controllerVersion_ = value; }
    void reseed(uint64_t seed) { noise_.reseed(seed); }

private:
    void powerOn(double t);
    uint16_t valueOf(uint8_t number, const EncoderSample& s, double t, uint32_t counts) const;
    // The counter value a read of register `number` uses: latched for the middle and low words.
    uint32_t countsFor(uint8_t number, const EncoderSample& s, double t) const;
    int64_t absoluteCounts(double periods) const;
    uint32_t relativeCounts(const EncoderSample& s) const;
    uint16_t olderValue(uint8_t addressHigh, const EncoderSample& s, double t, uint32_t counts) const;
    // The correction the registers hold, when the electronics correct.
    std::optional<SignalCorrection> correction() const;
    EncoderSample freshSample(double t);
    EncoderSample peekSample(double t) const;
    void writeNumber(uint8_t number, uint16_t data, double t);

    Config powerOnConfig_;
    EncoderModel model_;
    NoiseSource noise_;
    std::array<uint16_t, 64> file_{};
    uint16_t version_;
    uint16_t controllerVersion_;
    uint16_t firmwareChecksum_;
    uint32_t powerOnHours_;
    uint32_t powerOnCycles_;
    double powerOnTime_ = 0.0;
    double indexPosition_;
    double indexHalfWidth_;
    double centringSeconds_;
    int64_t zeroCounts_ = 0;
    uint16_t lastCommand_ = 0;
    bool centringStarted_ = false;
    double centringStart_ = 0.0;
    struct Latch {
        uint32_t counts;
        double at;
    };
    std::optional<Latch> latch_;
    uint16_t epot_ = 0x0080;
    uint16_t epotFlashed_ = 0x0080;
};

} // namespace ze70sim
