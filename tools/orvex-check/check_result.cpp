#include "check_result.h"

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
    return {};
}

std::vector<std::string> namesGraded(const CheckResult& result, alignment::Grade grade) {
    std::vector<std::string> names;
    if (grade == alignment::Grade::Fail && result.signal.state != alignment::SignalState::Measured) {
        names.emplace_back(kSignalStateName);
    }
    for (const auto& judgement : result.verdict.judgements) {
        if (judgement.grade == grade) {
            names.push_back(quantityName(judgement.quantity));
        }
    }
    return names;
}

} // namespace orvex::check
