// Everything one check found: the electronics, their settings, the captured records, the
// measurements and the verdict, or why the check could not finish.
#pragma once

#include "eval/alignment/records.h"
#include "eval/alignment/tolerance.h"
#include "link/data_set.h"
#include "ze70_registers.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvex::link {
class Measurement;
} // namespace orvex::link

namespace orvex::alignment {
struct MeasurementVerdict;
enum class FindingKind;
} // namespace orvex::alignment

namespace orvex::check {

// The exit status of each outcome.
enum class Outcome : int {
    Pass = 0,
    Fail = 1,
    NoElectronics = 2,
    CommunicationLost = 3,
    BadArgument = 4,
};

struct Electronics {
    int baud = 0;
    ze70::ElectronicsType type = ze70::ElectronicsType::ZE70c;
    uint16_t versionRegister = 0;
    uint16_t controllerVersion = 0;
    int powerOnHours = 0;
    int powerOnCycles = 0;
};

struct Capture {
    double seconds = 0.0; // asked for, each data set
    std::vector<alignment::EncoderRecord> encoder;
    std::vector<alignment::StrengthRecord> strength;
    int encoderDropped = 0; // records the line corrupted: refused as ones the electronics never sent
    int strengthDropped = 0;
    // What each capture really covered: seconds from its start to its newest record, and the records
    // the line should have delivered in that time (0: not known).
    double encoderCoveredSeconds = 0.0;
    double strengthCoveredSeconds = 0.0;
    double encoderExpectedRecords = 0.0;
    double strengthExpectedRecords = 0.0;
};

struct CheckResult {
    int port = 0;
    Outcome outcome = Outcome::Pass;
    std::string reason; // why the check could not finish (NoElectronics and above)

    std::optional<Electronics> electronics;
    int interpolation = 0; // N (the register's code + 1), as read back
    int frequencyCode = 0; // the frequency register's low four bits, as read back
    Capture capture;
    // The captures judged whole by the one verdict rule; absent until both were taken.
    std::shared_ptr<const alignment::MeasurementVerdict> verdict;
    // Captures that covered less than the time asked for (a stream that ended early): never a pass.
    std::vector<std::string> partialCaptures;
    std::vector<std::string> reportFiles; // written to the report folder

    // For the printable report: who checked which axis, the limits judged against, and the
    // measurements the captures took (absent before a capture), from which it draws its pictures.
    std::string operatorName;
    std::string axis;
    alignment::Limits limits = alignment::defaultLimits();
    std::shared_ptr<const link::Measurement> encoderMeasurement;
    std::shared_ptr<const link::Measurement> strengthMeasurement;

    bool finished() const { return outcome == Outcome::Pass || outcome == Outcome::Fail; }
};

// The name of a quantity in the JSON output and in the failed and warned lists: "amplitude_x",
// "offset_y", "phase_error", "signal_min" ...
std::string quantityName(alignment::Quantity quantity);
// The name of a finding of its own in the failed and warned lists ("line_errors", "polarity", ...).
std::string findingName(alignment::FindingKind kind);
// Named in the failed list when the encoder signal could not be measured (too few periods covered).
inline constexpr const char* kSignalStateName = "signal_state";
// Named in the failed list when a capture covered less than the time asked for.
inline constexpr const char* kPartialCaptureName = "partial_capture";

// The names of what was graded `grade`: the quantities at their worst stretch, in the order of the
// analysis, then the findings of their own ("line_errors", "polarity", "red_dropouts", "starved",
// "travel_coverage", ...). Fail also lists what kept the verdict from being judged and the partial
// captures: nothing that was not seen whole passes.
std::vector<std::string> namesGraded(const CheckResult& result, alignment::Grade grade);

} // namespace orvex::check
