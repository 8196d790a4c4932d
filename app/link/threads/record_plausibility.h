// What a streamed record can hold, judged from what the electronics can physically send. Stream records
// carry no checksum and the line's parity is not checked, so a bit flipped on the line would otherwise
// be drawn and saved as a real sample. Each check is a pure function of the record's register values.
#pragma once

#include "ze70_registers.hpp"

#include <cstdint>

namespace orvex::link::plausible {

// ---- Bits the electronics never set ------------------------------------------------------------

// xAD, yAD, Mag and the low position word (Angle 11:0) carry their value in bits 4..15; bits 0..3 are
// zero in every word the electronics send.
bool lowNibbleClear(uint16_t word);
// Angle 29:28 holds position bits 28..29 in bits 0..1.
bool highPositionWordValid(uint16_t word);
// GenReg0 as streamed: only the bits of 0x37 are defined (a value above 0x37 was always refused).
bool controlWordValid(uint16_t word);

// ---- One record's values agree with each other -------------------------------------------------

// The magnitude register is the length of the (xAD, yAD) vector times the gain of the electronics'
// vector computation (1.646), capped at 4095. Agreement within an eighth of the length, plus a few
// converter steps for noise and rounding.
bool magnitudeAgrees(uint16_t xAD, uint16_t yAD, uint16_t magnitude);

// The interpolated angle (position bits 0..11, in bits 4..15 of Angle 11:0) is the direction of the
// (xAD, yAD) vector, counted in 4096 steps a turn and truncated to the counter's step of 4096 / N.
// Agreement within one counting step plus a margin for offsets and phase errors of the signals. A
// vector too short to have a direction (a lost signal) agrees with any angle.
bool angleAgrees(uint16_t xAD, uint16_t yAD, uint16_t angleWord, int countStep);

// ---- Records of one stream ---------------------------------------------------------------------

// Encoder signal record (xAD, yAD, Angle 11:0, Mag): defined bits, magnitude and angle agree.
bool encoderSignalRecordValid(uint16_t xAD, uint16_t yAD, uint16_t angle, uint16_t magnitude, int countStep);
// Signal strength record (xAD, yAD, Angle 29:28, Angle 27:12, Angle 11:0, GenReg0): defined bits and
// the angle agrees with the A/D vector.
bool signalStrengthRecordValid(uint16_t xAD, uint16_t yAD, uint16_t high, uint16_t mid, uint16_t low,
                               uint16_t control, int countStep);
// Position record (Angle 11:0, Angle 29:28, Angle 27:12, GenReg0): defined bits.
bool positionRecordValid(uint16_t low, uint16_t high, uint16_t mid, uint16_t control);

// ---- Between records ---------------------------------------------------------------------------

// What the electronics allow, known when a stream starts.
struct StreamLimits {
    double secondsPerByte = 0.0;  // line time of one byte (11 bits)
    double countsPerSecond = 0.0; // the highest speed, in position counts (4096 a signal period)
    int countStep = 1;            // the counter steps by 4096 / N
};

// The highest output frequency of a frequency code, in hertz. Codes without a frequency of their own
// count as the highest frequency of either type, so that no real speed is refused.
double highestOutputFrequency(ze70::ElectronicsType electronicsType, int frequencyCode);
// The limits at `baud` for the electronics' type, frequency register (0x02) and interpolation code.
// The counter can count no faster than the output frequency: at most f counts of 1/N period a second.
StreamLimits streamLimits(int baud, ze70::ElectronicsType electronicsType, int frequencyRegister,
                          int interpolationCode);

// The signed distance between two 30-bit positions, the shorter way round the counter.
int32_t positionDistance(int32_t from, int32_t to);
// Two positions at most `seconds` apart: the scale cannot have moved farther than the highest speed
// allows in that time, doubled for margin, plus two counting steps.
bool positionStepPlausible(int32_t previous, int32_t current, double seconds, const StreamLimits& limits);

// A value that leaves the path between its neighbours and comes back: it lies farther outside the
// span of `before` and `after` than half the distance between them plus `slack`. Position and signal
// amplitude change continuously, so a real sample lies on that path; a corrupted one jumps off it.
bool isExcursion(double before, double value, double after, double slack);

// ---- Values judged against their neighbours ----------------------------------------------------

// How far the A/D point lies to the side of the direction its angle word gives (the middle of the
// counter's step), in converter steps: positive ahead of the angle. Offsets, unequal amplitudes and
// phase errors of a misaligned read head turn the A/D vector against the angle by up to
// `angleAgrees`' margin, but smoothly as the scale moves, so this distance follows a path from record
// to record; a flipped bit of the angle or of an A/D word jumps off it by 16 angle counts (28 steps at
// the optimal level) or 16 converter steps and more.
double crossTrack(uint16_t xAD, uint16_t yAD, uint16_t angleWord, int countStep);
// How far the cross-track distance may leave its path on a steady signal: converter noise and
// rounding, and the angle's truncation to the counter's step at the longest vector.
double crossTrackSlack(int countStep);
// How far a position may leave the path of its neighbours on a smooth movement, in counts: the
// counter's rounding (whole counts leave a steady movement's path by up to one) and a few counts of
// jitter, or two counting steps at a coarse interpolation. It stays below the 16 counts a flipped
// bit 8 of the low position word moves a position by; the flips of bits 4..7 (1 to 8 counts) are
// within what counter jitter and a vibrating scale do, and cannot be told from them.
double positionSlack(int countStep);

} // namespace orvex::link::plausible
