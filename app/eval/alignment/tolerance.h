// Tolerances and the verdict: each measured quantity against its pass and warn bands, and the
// overall verdict as the worst of them. The default limits come from the level gauge's bands where
// the gauge has something to say (amplitudes, radius, signal along the travel).
#pragma once

#include "eval/alignment/signal_analysis.h"
#include "eval/alignment/sweep_analysis.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace orvex::alignment {

enum class Grade { Pass, Warn, Fail }; // in order of severity

// Closed intervals: pass when passLow <= v <= passHigh, otherwise warn when warnLow <= v <= warnHigh,
// otherwise fail. The warn interval holds the pass interval.
struct Band {
    double passLow = 0.0;
    double passHigh = 0.0;
    double warnLow = 0.0;
    double warnHigh = 0.0;
};

// One band per kind of quantity; the two channels share theirs.
struct Limits {
    Band amplitude;      // % of full scale, each channel
    Band amplitudeRatio; // x / y
    Band offset;         // % of full scale, each channel
    Band phaseError;     // degrees
    Band radiusMin;      // % of full scale
    Band radiusMax;      // % of full scale
    Band signalMin;      // % of full scale, along the travel
    Band signalMax;      // % of full scale, along the travel
};

enum class Quantity {
    AmplitudeX,
    AmplitudeY,
    AmplitudeRatio,
    OffsetX,
    OffsetY,
    PhaseError,
    RadiusMin,
    RadiusMax,
    SignalMin,
    SignalMax,
};
inline constexpr std::array kQuantities{Quantity::AmplitudeX, Quantity::AmplitudeY, Quantity::AmplitudeRatio,
                                        Quantity::OffsetX,    Quantity::OffsetY,    Quantity::PhaseError,
                                        Quantity::RadiusMin,  Quantity::RadiusMax,  Quantity::SignalMin,
                                        Quantity::SignalMax};

// The limits derived from the gauge: its Optimal and Good bands pass, Marginal warns, Poor and over
// signal fail (the gauge's level is the A/D vector's length x 0.325, so 154 -> 23.1 % of full scale,
// 123 -> 18.5 %, 512 -> 76.9 %). Offsets, ratio and phase, which the gauge cannot see, get limits
// that keep the radius within a few percent of the amplitude.
Limits defaultLimits();

const Band& bandOf(const Limits& limits, Quantity quantity);
Band& bandOf(Limits& limits, Quantity quantity);

Grade gradeOf(const Band& band, double value);

// One judged quantity.
struct Judgement {
    Quantity quantity = Quantity::AmplitudeX;
    double value = 0.0;
    Band band;
    Grade grade = Grade::Pass;
};

struct Verdict {
    std::vector<Judgement> judgements; // the measured quantities, in the order of kQuantities
    std::optional<Grade> overall;      // the worst grade; none when nothing was measured
};

// Judges what was measured: the signal quantities when `signal` is Measured, the travel quantities
// when `sweep` is valid. Either may be absent.
Verdict judge(const Limits& limits, const SignalMeasurement* signal, const SweepMeasurement* sweep);

} // namespace orvex::alignment
