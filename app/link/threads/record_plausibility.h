// What a streamed record can hold, judged from what the electronics can physically send. Stream records
// carry no checksum and the line's parity is not checked, so a bit flipped on the line would otherwise
// be drawn and saved as a real sample. Only what no real record can be is refused: bits the electronics
// never set, and a position farther than the counter can have counted since the record before. A record
// unlike its neighbours is not refused: a dip over a dirty spot, a step or fast motion are real, and the
// raw A/D pair may disagree with the corrected angle and magnitude by design.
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

// ---- Records of one stream ---------------------------------------------------------------------

// Encoder signal record (xAD, yAD, Angle 11:0, Mag): defined bits.
bool encoderSignalRecordValid(uint16_t xAD, uint16_t yAD, uint16_t angle, uint16_t magnitude);
// Signal strength record (xAD, yAD, Angle 29:28, Angle 27:12, Angle 11:0, GenReg0): defined bits.
bool signalStrengthRecordValid(uint16_t xAD, uint16_t yAD, uint16_t high, uint16_t mid, uint16_t low,
                               uint16_t control);
// Position record (Angle 11:0, Angle 29:28, Angle 27:12, GenReg0): defined bits.
bool positionRecordValid(uint16_t low, uint16_t high, uint16_t mid, uint16_t control);

// ---- Between records ---------------------------------------------------------------------------

// The highest sin/cos frequency the interpolator's counter follows, in signal periods a second. The
// output frequency setting limits only the quadrature output: the counter read over the line keeps
// following the signals up to this input limit.
inline constexpr double kInterpolatorInputLimitHz = 1.0e6;

// What the electronics allow, known when a stream starts.
struct StreamLimits {
    double secondsPerByte = 0.0;        // line time of one byte (11 bits)
    double countsPerSecond = 0.0;       // the quadrature output's highest speed, in position counts
    double followCountsPerSecond = 0.0; // the counter's highest speed (the input limit), in counts
    int countStep = 1;                  // the counter steps by 4096 / N
};

// The highest output frequency of a frequency code, in hertz. Codes without a frequency of their own
// count as the highest frequency of either type.
double highestOutputFrequency(ze70::ElectronicsType electronicsType, int frequencyCode);
// The limits at `baud` for the electronics' type, frequency register (0x02) and interpolation code.
StreamLimits streamLimits(int baud, ze70::ElectronicsType electronicsType, int frequencyRegister,
                          int interpolationCode);

// The signed distance between two 30-bit positions, the shorter way round the counter.
int32_t positionDistance(int32_t from, int32_t to);
// Two positions at most `seconds` apart: the counter cannot have moved farther than the input limit
// allows in that time, doubled for margin, plus two counting steps.
bool positionStepPlausible(int32_t previous, int32_t current, double seconds, const StreamLimits& limits);

} // namespace orvex::link::plausible
