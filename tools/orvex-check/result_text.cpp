/*
 * Appends the report to one string line by line, from the electronics down to the verdict, and
 * returns early with just the reason when there is no finished verdict. Past that point the
 * electronics are dereferenced untested, so a finished result must carry them. Lines of figures go
 * through format, which has a fixed buffer, while finding texts and lists of names are joined as
 * strings and can have any length.
 */
#include "result_text.h"

#include "check_verdict.h"
#include "eval/alignment/measurement_verdict.h"
#include "ze70_registers.hpp"

#include <cstdarg>
#include <cstdio>

namespace orvex::check {

namespace {

using alignment::Grade;

// The attribute has the compiler check the arguments against the pattern, as it does for printf.
[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...) {
    // vsnprintf cuts the text at 255 characters plus the null, so a longer line would lose its end
    // and its newline.
    char line[256];
    va_list values;
    va_start(values, pattern);
    std::vsnprintf(line, sizeof line, pattern, values);
    va_end(values);
    return line;
}

// A value outside the four names also reads as "FAIL", the one grade in capitals.
const char* gradeText(alignment::Overall grade) {
    switch (grade) {
    case alignment::Overall::Pass:
        return "pass";
    case alignment::Overall::Warn:
        return "warn";
    case alignment::Overall::NotJudged:
        return "not judged";
    case alignment::Overall::Fail:
        break;
    }
    return "FAIL";
}

// The ratio has no unit and gets blanks. A quantity added later prints as a percentage unless it
// gets a case here.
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
        // The comma depends on text already holding something, so a single name gets none and an
        // empty list gives an empty string.
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

} // namespace

std::string resultText(const CheckResult& r) {
    if (!r.finished() || !r.verdict) {
        return r.reason + "\n";
    }
    std::string text;
    const auto& e = *r.electronics;
    const auto type = e.type;
    text += format("  version %04X, controller version %04X, %d hours on, %d power-on cycles\n",
                   e.versionRegister, e.controllerVersion, e.powerOnHours, e.powerOnCycles);
    const std::string label{ze70::frequencyLabel(type, r.frequencyCode)};
    // The bracketed label is a temporary that lives until the whole statement ends, so its c_str()
    // is still valid inside format.
    text += format("  interpolation %d, output frequency code %d%s\n", r.interpolation, r.frequencyCode,
                   label.empty() ? "" : (" (" + label + ")").c_str());
    text += format(
        "  captured %zu encoder-signal records (%d refused), %zu signal-strength records (%d refused)\n",
        r.capture.encoder.size(), r.capture.encoderDropped, r.capture.strength.size(),
        r.capture.strengthDropped);
    // How long each capture really covered, against what was asked and what the line should have sent.
    const auto coveredLine = [&](const char* name, double seconds, double expected) {
        text +=
            format("  the %s capture covered %.2f s of the %g s asked for", name, seconds, r.capture.seconds);
        // With no expected count the line ends here, so it doesn't claim that 0 records were due.
        text += expected > 0.0 ? format(" (the line should have sent %.0f records)\n", expected) : "\n";
    };
    coveredLine("encoder-signal", r.capture.encoderCoveredSeconds, r.capture.encoderExpectedRecords);
    coveredLine("signal-strength", r.capture.strengthCoveredSeconds, r.capture.strengthExpectedRecords);
    const alignment::MeasurementVerdict& v = *r.verdict;
    for (const auto& f : v.quantities) {
        if (!f.quantity) {
            continue;
        }
        const alignment::Band band = f.band.value_or(alignment::Band{});
        // Fixed widths keep the columns aligned: 12.3456 prints as 12.346, padded on the left to
        // nine characters.
        text += format("  %-16s %9.3f %-3s  %-4s  (pass %g .. %g, warn %g .. %g)%s\n",
                       quantityName(*f.quantity).c_str(), f.value, unitOf(*f.quantity), gradeText(f.grade),
                       band.passLow, band.passHigh, band.warnLow, band.warnHigh,
                       f.where ? format(" at %.1f s", f.where->seconds).c_str() : "");
    }
    // Findings of their own: a corrupted line, dropouts, polarity, coverage.
    for (const auto& f : v.reasons) {
        // Reasons about a quantity are skipped, as the quantities have their lines above.
        if (f.kind != alignment::FindingKind::Quantity) {
            text += "  " + findingName(f.kind) + ": " + f.text + "\n";
        }
    }
    for (const auto& capture : r.partialCaptures) {
        text += std::string("  ") + kPartialCaptureName + ": " + partialCaptureText(r, capture) + "\n";
    }
    const auto failed = namesGraded(r, Grade::Fail);
    const auto warned = namesGraded(r, Grade::Warn);
    // The outcome decides the verdict, not the two lists. A failed check names only its failures;
    // warnings are named only beside a pass.
    if (r.outcome != Outcome::Pass) {
        text += "verdict: fail (" + joined(failed) + ")\n";
    } else {
        text +=
            warned.empty() ? "verdict: pass\n" : "verdict: pass, with warnings (" + joined(warned) + ")\n";
    }
    return text;
}

} // namespace orvex::check
