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
    // A whole measurement's own findings and coverage (see WholeLimit).
    Band lineErrors;      // % of the records that arrived which the line corrupted
    Band redDropouts;     // times the signal fell below the red level
    Band yellowDropouts;  // times the signal fell below the yellow level
    Band recordsReceived; // % of the records the line should have delivered
    Band figurePeriods;   // signal periods the encoder-signal capture covered
    Band travelPeriods;   // signal periods of travel the signal-strength sweep covered
};

// The whole measurement's limits beside the quantities. Line errors and dropouts grade like the
// quantities; for the three coverage limits a value below the warn interval means "not judged": too
// little was seen to tell, which is reported and never passes.
enum class WholeLimit {
    LineErrors,
    RedDropouts,
    YellowDropouts,
    RecordsReceived,
    FigurePeriods,
    TravelPeriods,
};
inline constexpr std::array kWholeLimits{WholeLimit::LineErrors,     WholeLimit::RedDropouts,
                                         WholeLimit::YellowDropouts, WholeLimit::RecordsReceived,
                                         WholeLimit::FigurePeriods,  WholeLimit::TravelPeriods};
// An upper end of a band that nothing reaches ("no limit").
inline constexpr double kNoLimit = 1e9;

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
//
// A whole measurement: no line error passes, up to 0.1 % of the records warns; any fall below the red
// level fails, below the yellow level warns; 95 % of the line's records pass, 80 % warn, fewer are a
// starved capture; the figure needs 2 periods (1 warns), the sweep 3 periods of travel (1 warns).
Limits defaultLimits();

const Band& bandOf(const Limits& limits, Quantity quantity);
Band& bandOf(Limits& limits, Quantity quantity);
const Band& bandOf(const Limits& limits, WholeLimit limit);
Band& bandOf(Limits& limits, WholeLimit limit);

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
