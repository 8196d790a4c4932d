#include "result_text.h"

#include "ze70_registers.hpp"

#include <cstdarg>
#include <cstdio>

namespace orvex::check {

namespace {

using alignment::Grade;

[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...) {
    char line[256];
    va_list values;
    va_start(values, pattern);
    std::vsnprintf(line, sizeof line, pattern, values);
    va_end(values);
    return line;
}

const char* gradeText(Grade grade) {
    switch (grade) {
    case Grade::Pass:
        return "pass";
    case Grade::Warn:
        return "warn";
    case Grade::Fail:
        break;
    }
    return "FAIL";
}

const char* unitOf(alignment::Quantity q) {
    using alignment::Quantity;
    switch (q) {
    case Quantity::AmplitudeRatio:
        return "  ";
    case Quantity::PhaseError:
        return "deg";
    default:
        return "%";
    }
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

} // namespace

std::string resultText(const CheckResult& r) {
    if (!r.finished()) {
        return r.reason + "\n";
    }
    std::string text;
    const auto& e = *r.electronics;
    const auto type = e.type;
    text += format("  version %04X, controller version %04X, %d hours on, %d power-on cycles\n",
                   e.versionRegister, e.controllerVersion, e.powerOnHours, e.powerOnCycles);
    const std::string label{ze70::frequencyLabel(type, r.frequencyCode)};
    text += format("  interpolation %d, output frequency code %d%s\n", r.interpolation, r.frequencyCode,
                   label.empty() ? "" : (" (" + label + ")").c_str());
    text += format(
        "  captured %zu encoder-signal records (%d refused), %zu signal-strength records (%d refused)\n",
        r.capture.encoder.size(), r.capture.encoderDropped, r.capture.strength.size(),
        r.capture.strengthDropped);
    if (r.signal.state == alignment::SignalState::Measured) {
        text += format("  the encoder signal over %d whole signal periods\n", r.signal.wholePeriods);
    } else if (r.signal.state == alignment::SignalState::Still) {
        text += "  the encoder signal could not be measured: " + std::string(alignment::kStillAdvice) + "\n";
    } else {
        text += "  the encoder signal could not be measured: its points do not form an ellipse\n";
    }
    for (const auto& j : r.verdict.judgements) {
        text += format("  %-16s %9.3f %-3s  %-4s  (pass %g .. %g, warn %g .. %g)\n",
                       quantityName(j.quantity).c_str(), j.value, unitOf(j.quantity), gradeText(j.grade),
                       j.band.passLow, j.band.passHigh, j.band.warnLow, j.band.warnHigh);
    }
    const auto failed = namesGraded(r, Grade::Fail);
    text += r.outcome == Outcome::Pass ? "verdict: pass\n" : "verdict: fail (" + joined(failed) + ")\n";
    return text;
}

} // namespace orvex::check
