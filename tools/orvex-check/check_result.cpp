/*
 * Turns the grades of a check into the fixed strings used in its output. The two switch functions
 * map a quantity or a finding kind to its name, and namesGraded draws on both to build one list
 * for one grade: quantities first, then the findings, then the partial captures. It only reads the
 * result, so it gives a full answer only after the verdict and the partial captures have been
 * filled in.
 */
#include "check_result.h"

#include "eval/alignment/measurement_verdict.h"

#include <algorithm>

namespace orvex::check {

std::string quantityName(alignment::Quantity quantity) {
    using alignment::Quantity;
    switch (quantity) {
    case Quantity::AmplitudeX:
        return "amplitude_x";
    case Quantity::AmplitudeY:
        return "amplitude_y";
    case Quantity::AmplitudeRatio:
        return "amplitude_ratio";
    case Quantity::OffsetX:
        return "offset_x";
    case Quantity::OffsetY:
        return "offset_y";
    case Quantity::PhaseError:
        return "phase_error";
    case Quantity::RadiusMin:
        return "radius_min";
    case Quantity::RadiusMax:
        return "radius_max";
    case Quantity::SignalMin:
        return "signal_min";
    case Quantity::SignalMax:
        return "signal_max";
    }
    // Reached only by a value outside the enumerators above. With no default label, a compiler can
    // warn when a new enumerator has no name yet.
    return {};
}

std::string findingName(alignment::FindingKind kind) {
    using alignment::FindingKind;
    switch (kind) {
    case FindingKind::Quantity:
        // This kind has no name of its own and gives an empty string. namesGraded skips it,
        // because the quantity concerned is listed under its own name.
        break;
    case FindingKind::Polarity:
        return "polarity";
    case FindingKind::LineErrors:
        return "line_errors";
    case FindingKind::RedDropouts:
        return "red_dropouts";
    case FindingKind::YellowDropouts:
        return "yellow_dropouts";
    case FindingKind::Starved:
        return "starved";
    case FindingKind::FigureCoverage:
        return kSignalStateName;
    case FindingKind::TravelCoverage:
        return "travel_coverage";
    case FindingKind::MissingCapture:
        return "missing_capture";
    case FindingKind::EndedEarly:
        return "ended_early";
    }
    return {};
}

std::vector<std::string> namesGraded(const CheckResult& result, alignment::Grade grade) {
    using alignment::Overall;
    std::vector<std::string> names;
    const auto add = [&names](const std::string& name) {
        // Keeps the first occurrence and its place, so two reasons of one kind with the same grade
        // give one entry.
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    };
    const auto wanted = [grade](Overall overall) {
        switch (grade) {
        case alignment::Grade::Pass:
            return overall == Overall::Pass;
        case alignment::Grade::Warn:
            return overall == Overall::Warn;
        case alignment::Grade::Fail:
            break;
        }
        // Fail arrives here through its break. NotJudged has no grade of its own to be asked for,
        // so without this it would appear in no list.
        return overall == Overall::Fail || overall == Overall::NotJudged;
    };
    if (result.verdict) {
        for (const auto& q : result.verdict->quantities) {
            if (q.quantity && wanted(q.grade)) {
                add(quantityName(*q.quantity));
            }
        }
        for (const auto& reason : result.verdict->reasons) {
            if (reason.kind != alignment::FindingKind::Quantity && wanted(reason.grade)) {
                add(findingName(reason.kind));
            }
        }
    }
    // One entry even when both captures fell short. It does not depend on the grades above, so a
    // verdict without a failure can still have this name in its failed list.
    if (grade == alignment::Grade::Fail && !result.partialCaptures.empty()) {
        add(kPartialCaptureName);
    }
    return names;
}

} // namespace orvex::check
