#include "eval/alignment/measurement_verdict.h"

#include <algorithm>

namespace orvex::alignment {

std::string_view overallText(Overall overall) {
    switch (overall) {
    case Overall::Pass:
        return "PASS";
    case Overall::Warn:
        return "WARN";
    case Overall::NotJudged:
        return "NOT JUDGED";
    case Overall::Fail:
        return "FAIL";
    }
    return "FAIL";
}

Overall overallOf(std::span<const Finding> findings) {
    Overall overall = Overall::Pass;
    for (const Finding& f : findings) {
        overall = std::max(overall, f.grade);
    }
    return overall;
}

} // namespace orvex::alignment
