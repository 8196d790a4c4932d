/*
 * Grades measured values against tolerance bands. judge walks the list of quantities, valueOf
 * fetches each value from the measurement that owns it, bandOf finds its limits and gradeOf
 * compares the two. Quantities without a valid measurement are skipped, so a verdict can rest on
 * the signal, the sweep or both. Limits for the capture as a whole have their own bandOf overloads
 * and play no part in judge.
 */
#include "eval/alignment/tolerance.h"

#include "eval/alignment/signal_levels.h"

#include <algorithm>

namespace orvex::alignment {

namespace {

// Both ends belong to the band, so bands such as 0 to 0 accept exactly zero.
bool inside(double value, double low, double high) {
    return value >= low && value <= high;
}

std::optional<double> valueOf(Quantity q, const SignalMeasurement* signal, const SweepMeasurement* sweep) {
    // A measurement counts only when it is present and marked as good; the default zeros of a
    // Still or NoEllipse result would otherwise be graded as real readings.
    const bool measured = signal != nullptr && signal->state == SignalState::Measured;
    const bool swept = sweep != nullptr && sweep->valid;
    switch (q) {
    case Quantity::AmplitudeX:
        return measured ? std::optional(signal->amplitudeX) : std::nullopt;
    case Quantity::AmplitudeY:
        return measured ? std::optional(signal->amplitudeY) : std::nullopt;
    case Quantity::AmplitudeRatio:
        return measured ? std::optional(signal->amplitudeRatio) : std::nullopt;
    case Quantity::OffsetX:
        return measured ? std::optional(signal->offsetX) : std::nullopt;
    case Quantity::OffsetY:
        return measured ? std::optional(signal->offsetY) : std::nullopt;
    case Quantity::PhaseError:
        return measured ? std::optional(signal->phaseError) : std::nullopt;
    case Quantity::RadiusMin:
        return measured ? std::optional(signal->radiusMin) : std::nullopt;
    case Quantity::RadiusMax:
        return measured ? std::optional(signal->radiusMax) : std::nullopt;
    case Quantity::SignalMin:
        return swept ? std::optional(sweep->minimum) : std::nullopt;
    case Quantity::SignalMax:
        return swept ? std::optional(sweep->maximum) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// Each band lists pass low, pass high, warn low, warn high. The warn range has to enclose the pass
// range, as gradeOf tries pass first and warn second.
Limits defaultLimits() {
    const double good = gaugePercent(status::kGoodAbove);         // 23.1 %
    const double marginal = gaugePercent(status::kMarginalAbove); // 18.5 %
    const double over = gaugePercent(status::kGaugeFullScale);    // 76.9 %
    Limits limits;
    // The upper limit is the same for pass and warn, so too strong a signal fails at once, while a
    // weak one warns between 18.5 and 23.1 %.
    limits.amplitude = {good, over, marginal, over};
    limits.radiusMin = {good, 100.0, marginal, 100.0};
    // A largest radius is limited only from above; being too weak is left to radiusMin. The
    // signalMin and signalMax pair is split the same way.
    limits.radiusMax = {0.0, over, 0.0, over};
    limits.signalMin = {good, 100.0, marginal, 100.0};
    limits.signalMax = {0.0, over, 0.0, over};
    limits.amplitudeRatio = {0.95, 1.05, 0.9, 1.1};
    // Offsets and phase errors carry a sign, so their bands lie evenly around zero.
    limits.offset = {-1.0, 1.0, -2.5, 2.5};
    limits.phaseError = {-2.0, 2.0, -5.0, 5.0};
    limits.lineErrors = {0.0, 0.0, 0.0, 0.1};
    // Anything above zero fails here, whereas a yellow dropout only warns.
    limits.redDropouts = {0.0, 0.0, 0.0, 0.0};
    limits.yellowDropouts = {0.0, 0.0, 0.0, kNoLimit};
    // 97 passes, 85 warns and 79 fails.
    limits.recordsReceived = {95.0, kNoLimit, 80.0, kNoLimit};
    limits.figurePeriods = {2.0, kNoLimit, 1.0, kNoLimit};
    limits.travelPeriods = {3.0, kNoLimit, 1.0, kNoLimit};
    return limits;
}

// AmplitudeX and AmplitudeY share one band, as do OffsetX and OffsetY, so changing the limit of
// one channel through the other overload changes both.
const Band& bandOf(const Limits& limits, Quantity quantity) {
    switch (quantity) {
    case Quantity::AmplitudeX:
    case Quantity::AmplitudeY:
        return limits.amplitude;
    case Quantity::AmplitudeRatio:
        return limits.amplitudeRatio;
    case Quantity::OffsetX:
    case Quantity::OffsetY:
        return limits.offset;
    case Quantity::PhaseError:
        return limits.phaseError;
    case Quantity::RadiusMin:
        return limits.radiusMin;
    case Quantity::RadiusMax:
        return limits.radiusMax;
    case Quantity::SignalMin:
        return limits.signalMin;
    case Quantity::SignalMax:
        return limits.signalMax;
    }
    return limits.amplitude;
}

Band& bandOf(Limits& limits, Quantity quantity) {
    // Casting const away is valid because the caller's object came in as non-const; the lookup
    // itself is then written only once.
    return const_cast<Band&>(bandOf(static_cast<const Limits&>(limits), quantity));
}

const Band& bandOf(const Limits& limits, WholeLimit limit) {
    switch (limit) {
    case WholeLimit::LineErrors:
        return limits.lineErrors;
    case WholeLimit::RedDropouts:
        return limits.redDropouts;
    case WholeLimit::YellowDropouts:
        return limits.yellowDropouts;
    case WholeLimit::RecordsReceived:
        return limits.recordsReceived;
    case WholeLimit::FigurePeriods:
        return limits.figurePeriods;
    case WholeLimit::TravelPeriods:
        return limits.travelPeriods;
    }
    return limits.lineErrors;
}

Band& bandOf(Limits& limits, WholeLimit limit) {
    // Same forwarding as for Quantity: a new limit needs a case only in the const overload.
    return const_cast<Band&>(bandOf(static_cast<const Limits&>(limits), limit));
}

// A ratio of 1.07 lies outside 0.95 to 1.05 but inside 0.9 to 1.1, so it warns; 1.2 fails.
Grade gradeOf(const Band& band, double value) {
    if (inside(value, band.passLow, band.passHigh)) {
        return Grade::Pass;
    }
    if (inside(value, band.warnLow, band.warnHigh)) {
        return Grade::Warn;
    }
    return Grade::Fail; // also a value that is not a number
}

Verdict judge(const Limits& limits, const SignalMeasurement* signal, const SweepMeasurement* sweep) {
    Verdict verdict;
    for (const Quantity q : kQuantities) {
        const auto value = valueOf(q, signal, sweep);
        // A skipped quantity adds no judgement and does not touch the overall grade.
        if (!value) {
            continue;
        }
        const Band& band = bandOf(limits, q);
        const Grade grade = gradeOf(band, *value);
        verdict.judgements.push_back({q, *value, band, grade});
        // The first judged value starts from Pass, and from then on the larger grade is kept. This
        // relies on Grade listing its values from best to worst. With nothing judged, overall is
        // not assigned at all.
        verdict.overall = std::max(verdict.overall.value_or(Grade::Pass), grade);
    }
    return verdict;
}

} // namespace orvex::alignment
