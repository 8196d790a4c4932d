// A measurement's records as the alignment analysis reads them, and how the report and the windows
// name a measurement: its kind, its time span and where it came from.
#pragma once

#include "eval/alignment/records.h"
#include "link/measurement/measurement.h"

#include <QString>
#include <vector>

namespace orvex::dialogs::report {

std::vector<alignment::EncoderRecord> encoderRecordsOf(const link::Measurement& measurement);
std::vector<alignment::StrengthRecord> strengthRecordsOf(const link::Measurement& measurement);

// Seconds from the measurement's start to its newest record: what its records really cover (0
// without records).
double recordedSeconds(const link::Measurement& measurement);

// "Encoder signal", "Signal strength", "Position and velocity", "Status".
QString kindName(link::DataSet kind);
// "live COM3" or "file run3.lis".
QString sourceText(const link::MeasurementOrigin& origin);
// Whole seconds below a minute ("38 s"), then minutes and seconds ("2 min 05 s").
QString durationText(double seconds);
// "10:42:05 to 10:42:43 (38 s), live COM3"; a running measurement "since 10:42:05 (38 s), live COM3";
// a loaded file "38 s of records, file run3.lis". `dateToo` adds the date before the first time.
QString spanText(const link::Measurement& measurement, bool dateToo = false);

} // namespace orvex::dialogs::report
