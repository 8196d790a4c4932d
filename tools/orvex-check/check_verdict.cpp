/*
 * Derives the outcome of a check from its two measurements. judgeCheck applies the limits, works
 * out how much of the requested time each capture covered, and passes the check only if both the
 * verdict and the coverage allow it. The measurements, the limits and the requested seconds must
 * be in the result beforehand. partialCaptureText later words the entries that judgeCheck left in
 * partialCaptures.
 */
#include "check_verdict.h"

#include "dialogs/report/measurement_records.h"
#include "eval/alignment/measurement_verdict.h"

#include <algorithm>
#include <cstdio>

namespace orvex::check {

namespace {

// Seconds its newest record lies after its start, and what the line should have delivered in the
// capture's time.
void covered(const link::Measurement* m, double& seconds, double& expected) {
    // A missing measurement leaves both values as they were, 0 in a fresh result, so it counts as
    // partial whenever the required time is above 0.
    if (m == nullptr) {
        return;
    }
    seconds = dialogs::report::recordedSeconds(*m);
    expected = m->expectedRecordsPerSecond() * m->durationSeconds();
}

} // namespace

void judgeCheck(CheckResult& result) {
    alignment::MeasurementSet set;
    set.encoder = result.encoderMeasurement.get();
    set.strength = result.strengthMeasurement.get();
    result.verdict = std::make_shared<const alignment::MeasurementVerdict>(
        alignment::judgeMeasurement(set, result.limits));

    Capture& c = result.capture;
    covered(set.encoder, c.encoderCoveredSeconds, c.encoderExpectedRecords);
    covered(set.strength, c.strengthCoveredSeconds, c.strengthExpectedRecords);
    // The looser of the two allowances applies: 2 s asked for needs min(1.8, 1.75) = 1.75 s, 10 s
    // needs min(9, 9.75) = 9 s. Below 0.25 s the difference turns negative and the requirement
    // becomes 0.
    const double enough =
        std::max(0.0, std::min(c.seconds * kCoverageShare, c.seconds - kCoverageSlackSeconds));
    // Judging the same result again must not list a capture twice.
    result.partialCaptures.clear();
    if (c.encoderCoveredSeconds < enough) {
        result.partialCaptures.emplace_back("encoder_signal");
    }
    if (c.strengthCoveredSeconds < enough) {
        result.partialCaptures.emplace_back("signal_strength");
    }
    const alignment::Overall overall = result.verdict->overall;
    // A warning still passes, while NotJudged fails along with Fail.
    const bool passed = (overall == alignment::Overall::Pass || overall == alignment::Overall::Warn) &&
                        result.partialCaptures.empty();
    result.outcome = passed ? Outcome::Pass : Outcome::Fail;
}

std::string partialCaptureText(const CheckResult& result, const std::string& capture) {
    // Any other name is taken as the signal strength, so the spelling must match the one
    // judgeCheck stores.
    const bool encoder = capture == "encoder_signal";
    const double seconds =
        encoder ? result.capture.encoderCoveredSeconds : result.capture.strengthCoveredSeconds;
    char text[160];
    std::snprintf(text, sizeof text,
                  "the %s capture covered only %.1f s of the %g s asked for: not judged whole",
                  encoder ? "encoder-signal" : "signal-strength", seconds, result.capture.seconds);
    return text;
}

} // namespace orvex::check
