// The verdict on whole measurements: every record of one capture judged, stretch by stretch, and one
// rule for the overall PASS / WARN / FAIL / NOT JUDGED that the Alignment window, the report and
// orvex-check all show. What was not covered (a starved line, a sweep that stood still) is reported
// and keeps the verdict from passing; it is never judged as if it had been seen.
#pragma once

#include "eval/alignment/tolerance.h"
#include "link/measurement/measurement.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvex::alignment {

// In order of severity: a fault seen is worse than data not seen.
enum class Overall { Pass, Warn, NotJudged, Fail };

// "PASS", "WARN", "NOT JUDGED", "FAIL".
std::string_view overallText(Overall overall);

// Where in a measurement something lies: seconds since its start, and the position when the records
// carry one.
struct Where {
    double seconds = 0.0;
    std::optional<int32_t> positionCounts; // counts of 4096 a signal period, as the records hold them
    std::optional<double> position;        // the same in the measurement's units, when they are known
};

// What a finding is about.
enum class FindingKind {
    Quantity,       // a quantity of the figure or of the travel, at its worst stretch (`quantity`)
    Polarity,       // the signals turn against the counter: a channel inverted or the counting reversed
    LineErrors,     // records the line corrupted
    RedDropouts,    // the signal fell below the red level
    YellowDropouts, // the signal fell below the yellow level
    Starved,        // far fewer records than the line should have delivered
    FigureCoverage, // the encoder-signal capture covered too few signal periods
    TravelCoverage, // the signal-strength sweep covered too little travel
    MissingCapture, // no encoder-signal or no signal-strength measurement to judge
    EndedEarly,     // a capture ended by a lost connection or a full log: what follows is missing
};

// A finding's short name for machine-read results: "polarity", "line_errors", "dropouts_red",
// "dropouts_yellow", "starved", "figure_coverage", "travel_coverage", "missing_capture", "ended_early";
// a quantity is named by its quantity ("quantity" here).
std::string_view findingKey(FindingKind kind);

struct Finding {
    FindingKind kind = FindingKind::Quantity;
    Overall grade = Overall::Pass;    // Warn, NotJudged or Fail for a reason; Pass otherwise
    std::optional<Quantity> quantity; // for FindingKind::Quantity
    link::DataSet capture = link::DataSet::EncoderSignal; // the measurement it was found in
    double value = 0.0;                                   // the judged value (see `text` for its unit)
    std::optional<Band> band;   // the limits it was judged by, where a profile sets them
    std::optional<Where> where; // where it lies (the worst stretch, the longest dropout)
    std::string text;           // one sentence for the user, e.g. "the line corrupted 12 of
                                // 4000 records - check the cable"
};

// One stretch of the encoder-signal capture: a few signal periods, fitted on their own.
struct FigureStretch {
    double fromSeconds = 0.0;
    double toSeconds = 0.0;
    std::size_t records = 0;  // records fitted (those below the red level are left out: see dropouts)
    double periods = 0.0;     // periods the stretch covers
    bool fitted = false;      // false: the points did not form an ellipse
    SignalMeasurement values; // amplitudes, offsets, ratio, phase (polarity applied), radius
};

// One stretch of the signal-strength sweep: its weakest and strongest record.
struct SweepStretch {
    double fromSeconds = 0.0;
    double toSeconds = 0.0;
    int32_t fromCounts = 0; // lowest and highest position of the stretch
    int32_t toCounts = 0;
    double minimum = 0.0; // % of full scale: the weakest record's A/D vector length
    double maximum = 0.0;
    Where minimumAt;
};

// Runs of records whose A/D vector length lies at or below a level. Levels are on the gauge's scale
// (vector length x 0.325 against 512): red at 123 (18.5 % of A/D full scale), yellow at 154 (23.1 %).
struct Dropouts {
    double levelPercent = 0.0; // % of A/D full scale
    int count = 0;
    double longestSeconds = 0.0;
    double totalSeconds = 0.0;
    std::optional<Where> longestAt; // the start of the longest
};

// What one capture covered.
struct CaptureCoverage {
    link::DataSet kind = link::DataSet::EncoderSignal;
    double seconds = 0.0;         // start to end
    std::size_t received = 0;     // records kept
    double expected = 0.0;        // what the line should have delivered (0: not known, a file)
    int64_t refused = 0;          // records the line corrupted
    double periods = 0.0;         // signal periods covered (the figure's unwrapped angle, the sweep's travel)
    int32_t travelFromCounts = 0; // the sweep's lowest and highest position
    int32_t travelToCounts = 0;
    Dropouts red;
    Dropouts yellow;
};

struct MeasurementVerdict {
    Overall overall = Overall::NotJudged;
    // Every finding that keeps the verdict from PASS, worst first; empty exactly when it passes.
    std::vector<Finding> reasons;
    // Each quantity of kQuantities that was measured, at its worst stretch, in that order (the rows of a
    // table); graded Pass, Warn or Fail.
    std::vector<Finding> quantities;
    std::vector<CaptureCoverage> coverage; // one per capture judged
    std::vector<FigureStretch> figure;     // the encoder-signal capture, stretch by stretch
    std::vector<SweepStretch> sweep;       // the signal-strength capture, stretch by stretch
    // True: the counter ran against the first move, or against its own signals; false: it ran with the
    // first move; none: nothing showed the direction.
    std::optional<bool> polarityReversed;
};

// Which way the scale is moved first in the signal-strength sweep. A channel inverted on its way to the
// electronics mirrors the pair, and the electronics then count against the motion, consistently: the
// records alone look like a good head moved the other way. Only the direction the operator moved the
// scale tells them apart, so the sweep is made forward first (as the window and the check instruct)
// and a counter that runs backwards then is reversed counting.
enum class FirstMove { Unknown, Forward, Backward };

// The captures to judge together; any may be missing. They are judged as they are: combining captures
// of different sessions is the caller's decision.
struct MeasurementSet {
    const link::Measurement* encoder = nullptr;    // EncoderSignal
    const link::Measurement* strength = nullptr;   // SignalStrength
    const link::Measurement* position = nullptr;   // PositionVelocity (optional)
    const link::Measurement* status = nullptr;     // SetupStatus (optional)
    FirstMove sweepFirstMove = FirstMove::Forward; // Unknown: the counting direction is not checked
};

// THE entry point: judges every record of each measurement against `limits`. A measurement of another
// kind than its slot names counts as missing.
MeasurementVerdict judgeMeasurement(const MeasurementSet& set, const Limits& limits);

// The quantities at their worst stretch as the per-quantity verdict the tables were drawn from
// (each judgement's value, band and grade); its overall is the worst quantity's grade only: the
// measurement's overall verdict is MeasurementVerdict::overall.
Verdict quantityVerdict(const MeasurementVerdict& verdict);

// ---- The same on plain records (tests, benchmarks, files read elsewhere) ------------------------

// What the records alone do not say.
struct CaptureFacts {
    double seconds = 0.0;                  // the capture's duration
    double expectedRecordsPerSecond = 0.0; // 0: not known
    int64_t refused = 0;
    int interpolation = 0;      // N; 0 when not known
    double unitsPerCount = 0.0; // units of one output count; 0 when not known
    std::string units;          // their name, for the texts ("mm"); empty when not known
    link::MeasurementEnd end = link::MeasurementEnd::Stopped;
};

template <typename Sample>
struct Capture {
    std::span<const Sample> records; // oldest first
    CaptureFacts facts;
};

struct Captures {
    std::optional<Capture<link::EncoderSample>> encoder;
    std::optional<Capture<link::StrengthSample>> strength;
    std::optional<Capture<link::PositionSample>> position;
    std::optional<Capture<link::StatusSample>> status;
    FirstMove sweepFirstMove = FirstMove::Forward;
};

MeasurementVerdict judgeCaptures(const Captures& captures, const Limits& limits);

// The one rule: FAIL when any finding fails; otherwise NOT JUDGED when anything needed was not
// covered; otherwise WARN when any finding warns; otherwise PASS.
Overall overallOf(std::span<const Finding> findings);

} // namespace orvex::alignment
