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

    Held(const link::Measurement* m, const link::RecordLog<Sample>& (link::Measurement::*log)() const) {
        if (m == nullptr) {
            return;
        }
        const CaptureFacts facts = factsOf(*m);
        records = (m->*log)().copy();
        capture = Capture<Sample>{records, facts};
    }
};

} // namespace

MeasurementVerdict judgeMeasurement(const MeasurementSet& set, const Limits& limits) {
    using M = link::Measurement;
    const Held<link::EncoderSample> encoder(
        set.encoder, static_cast<const link::RecordLog<link::EncoderSample>& (M::*)() const>(&M::encoder));
    const Held<link::StrengthSample> strength(
        set.strength, static_cast<const link::RecordLog<link::StrengthSample>& (M::*)() const>(&M::strength));
    const Held<link::PositionSample> position(
        set.position, static_cast<const link::RecordLog<link::PositionSample>& (M::*)() const>(&M::position));
    const Held<link::StatusSample> status(
        set.status, static_cast<const link::RecordLog<link::StatusSample>& (M::*)() const>(&M::status));
    Captures captures;
    captures.encoder = encoder.capture;
    captures.strength = strength.capture;
    captures.position = position.capture;
    captures.status = status.capture;
    return judgeCaptures(captures, limits);
}

} // namespace orvex::alignment
