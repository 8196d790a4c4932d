// The report's overall verdict: a warning still passes, a failed quantity fails, and so does a report
// whose encoder signal could not be measured, whatever the sweep along the travel says.
#include "dialogs/report/report_texts.h"

#include <gtest/gtest.h>
#include <optional>

namespace orvex::dialogs::report {
namespace {

struct VerdictCase {
    const char* name;
    alignment::SignalState signal;
    std::optional<alignment::Grade> worst;
    const char* expected;
};

TEST(ReportVerdict, PassesOnlyAMeasuredFigureWithNothingFailed) {
    using alignment::Grade;
    using alignment::SignalState;
    const VerdictCase cases[] = {
        {"all pass", SignalState::Measured, Grade::Pass, "PASS"},
        {"a warning", SignalState::Measured, Grade::Warn, "PASS"},
        {"a failure", SignalState::Measured, Grade::Fail, "FAIL"},
        {"still scale, good sweep", SignalState::Still, Grade::Pass, "FAIL"},
        {"no ellipse, good sweep", SignalState::NoEllipse, Grade::Pass, "FAIL"},
        {"nothing judged", SignalState::Still, std::nullopt, "FAIL"},
    };
    for (const VerdictCase& c : cases) {
        AlignmentResult result;
        result.signal.state = c.signal;
        result.verdict.overall = c.worst;
        EXPECT_EQ(overallText(result).toStdString(), c.expected) << c.name;
    }
}

} // namespace
} // namespace orvex::dialogs::report
