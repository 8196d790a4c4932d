// judgeMeasurement: the measurements' logs and facts as plain captures, judged by judgeCaptures.
#include "eval/alignment/measurement_verdict.h"

#include <vector>

namespace orvex::alignment {

namespace {

CaptureFacts factsOf(const link::Measurement& m) {
    CaptureFacts facts;
    facts.seconds = m.durationSeconds();
    facts.expectedRecordsPerSecond = m.expectedRecordsPerSecond();
    facts.refused = m.refusedRecords.load();
    facts.interpolation = m.origin().interpolation;
    facts.unitsPerCount = m.origin().unitsPerCount;
    facts.units = m.origin().units.toStdString();
    facts.end = m.endReason();
    return facts;
}

// The records published so far and the capture over them; the log may still grow meanwhile, so the
// duration is read first and no record lies beyond it.
template <typename Sample>
struct Held {
    std::vector<Sample> records;
    std::optional<Capture<Sample>> capture;

    template <typename LogOf>
    Held(const link::Measurement* m, link::DataSet kind, LogOf logOf) {
        if (m == nullptr || m->kind() != kind) {
            return;
        }
        const CaptureFacts facts = factsOf(*m);
        records = logOf(*m).copy();
        capture = Capture<Sample>{records, facts};
    }
    Held(const Held&) = delete; // the capture's span points into `records`
    Held& operator=(const Held&) = delete;
};

} // namespace

MeasurementVerdict judgeMeasurement(const MeasurementSet& set, const Limits& limits) {
    using link::DataSet;
    using link::Measurement;
    const Held<link::EncoderSample> encoder(
        set.encoder, DataSet::EncoderSignal, [](const Measurement& m) -> const auto& { return m.encoder(); });
    const Held<link::StrengthSample> strength(
        set.strength, DataSet::SignalStrength,
        [](const Measurement& m) -> const auto& { return m.strength(); });
    const Held<link::PositionSample> position(
        set.position, DataSet::PositionVelocity,
        [](const Measurement& m) -> const auto& { return m.position(); });
    const Held<link::StatusSample> status(
        set.status, DataSet::SetupStatus, [](const Measurement& m) -> const auto& { return m.status(); });
    Captures captures;
    captures.encoder = encoder.capture;
    captures.strength = strength.capture;
    captures.position = position.capture;
    captures.status = status.capture;
    captures.sweepFirstMove = set.sweepFirstMove;
    return judgeCaptures(captures, limits);
}

} // namespace orvex::alignment
