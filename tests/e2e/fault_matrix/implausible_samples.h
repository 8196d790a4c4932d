// Which saved samples the simulated electronics cannot have sent, judged from what they really send
// (scale_truth.h), never from the program's own rules:
//   - positions: the scale only moves forward, so the saved positions, in file order, never go back;
//     each lies between where the scale started and where it is by the time of the save, and no
//     further from the one before than the scale travels in the longest gap the program may leave
//     between two samples (purged records, a question waiting for its answer costs no steps);
//   - A/D points: on the simulator's circle, within five times its noise, a unit of rounding and a
//     margin of a thirty-second of the amplitude;
//   - the processed point (the electronics' magnitude and angle, or the position's phase) on the
//     A/D point it was sent with, within the same tolerance;
//   - status words: the electronics report no alarm and no index at the optimal level far from the
//     index; the four low bits of the A/D, magnitude and angle words are never set.
#pragma once

#include "scale_truth.h"

#include <QString>
#include <vector>

namespace orvex::test::matrix {

struct Implausible {
    int row = 0; // data row, counted from 0
    QString why;
};

// How finely the judge tells a false sample from a true one. By default as finely as the simulator's
// noise allows. Stream records carry no checksum, so on a line that corrupts bytes the program can
// only refuse what no real encoder could send. All the judge's allowances for corrupted records are
// here, `kStreamGuard`, matched to what the program's stream checks can tell from real motion:
//   - positions: a flipped bit 4..7 of the low position word moves a position by 1 to 8 counts for one
//     record, which counter jitter and a vibrating scale do as well; every flip of 16 counts or more
//     leaves the path of the records around it by more than their rounding and is refused;
//   - angles: none beyond the noise. A flipped angle bit of 32 counts or more, or an A/D bit that turns
//     the point as far, takes the point off the path of its neighbours' distance from the angle; the
//     smaller flips lie within the simulator's noise, where the judge does not see them either.
struct Resolution {
    double positionCounts = 0.0; // a position may lie this much further off the forward run
    double turns = 0.0;          // a processed point may lie this much of a turn further off its A/D point
};
inline constexpr Resolution kStreamGuard{8.0, 0.0};

// Model steps over which a data set took no samples by design (another display was acquiring):
// a gap across them is no fault.
struct StepPause {
    long from = 0;
    long to = 0;
};

// The saved rows (the fields of each file type, as read back) against the truth. `stepsMade`: the
// model steps taken by the time of the save.
std::vector<Implausible> implausibleSetupStatus(const std::vector<std::vector<double>>& rows,
                                                const ScaleTruth& truth, long stepsMade,
                                                const std::vector<StepPause>& pauses);
std::vector<Implausible> implausibleEncoderSignal(const std::vector<std::vector<double>>& rows,
                                                  const ScaleTruth& truth, const Resolution& resolution = {});
std::vector<Implausible> implausibleSignalStrength(const std::vector<std::vector<double>>& rows,
                                                   const ScaleTruth& truth, long stepsMade,
                                                   const Resolution& resolution = {});
std::vector<Implausible> implausiblePositionVelocity(const std::vector<std::vector<double>>& rows,
                                                     const ScaleTruth& truth, long stepsMade,
                                                     const Resolution& resolution = {});

} // namespace orvex::test::matrix
