// How the Alignment window and the report write the numbers a technician adjusts by: the offsets and
// the phase error keep their sign in front, and a value too small to show has none ("-0.00" would
// send the technician turning a screw the wrong way for nothing).
#include "dialogs/alignment_texts.h"
#include "dialogs/report/report_texts.h"
#include "eval/alignment/measurement_verdict.h"
#include "eval/alignment/tolerance.h"

#include <gtest/gtest.h>

namespace orvex::test {
namespace {

using alignment::Quantity;

struct ValueCase {
    Quantity quantity;
    double value;
    const char* window; // as the Alignment window shows it
    const char* report; // as the report's table prints it
};

const ValueCase kValues[] = {
    {Quantity::OffsetY, -0.001, "+0.00 %", "0.00 % FS"},
    {Quantity::OffsetY, -0.004999, "+0.00 %", "0.00 % FS"},
    {Quantity::OffsetX, 0.004, "+0.00 %", "0.00 % FS"},
    {Quantity::OffsetX, -0.006, "-0.01 %", "-0.01 % FS"},
    {Quantity::OffsetX, 4.88, "+4.88 %", "4.88 % FS"},
    {Quantity::PhaseError, -0.004, "+0.00\u00B0", "0.00 deg"},
    {Quantity::PhaseError, -2.5, "-2.50\u00B0", "-2.50 deg"},
    {Quantity::AmplitudeRatio, 0.99996, "1.000", "1.000"},
    {Quantity::AmplitudeX, 55.66, "55.7 %", "55.7 % FS"},
};

TEST(ValueTexts, SignsShowADirectionOnlyWhereThereIsOne) {
    for (const ValueCase& c : kValues) {
        SCOPED_TRACE(std::string(c.window));
        EXPECT_EQ(dialogs::formatValue(c.quantity, c.value), QString::fromUtf8(c.window));

        alignment::MeasurementVerdict verdict;
        alignment::Finding row;
        row.quantity = c.quantity;
        row.value = c.value;
        row.band = alignment::Band{-100.0, 100.0, -200.0, 200.0};
        verdict.quantities.push_back(row);
        const auto rows = dialogs::report::alignmentRows(verdict);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].value, QString::fromUtf8(c.report));
    }
}

} // namespace
} // namespace orvex::test
