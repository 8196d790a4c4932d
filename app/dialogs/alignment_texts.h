// How the Alignment window names, formats and colours what the analysis measures.
#pragma once

#include "eval/alignment/tolerance.h"

#include <QColor>
#include <QString>

namespace orvex::link {
class Measurement;
} // namespace orvex::link

namespace orvex::dialogs {

// The object-name stem of a quantity's row ("AmplitudeX", "OffsetY", ...).
QString rowKey(alignment::Quantity quantity);
// The caption at the start of its row.
QString quantityCaption(alignment::Quantity quantity);
// The caption of a row of limits: the quantity, both channels where they share their limits, and
// the unit ("Offset xAD, yAD (%)").
QString limitRowCaption(alignment::Quantity quantity);
// A value as shown, with its unit.
QString formatValue(alignment::Quantity quantity, double value);
// An interval "low … high" in the quantity's format.
QString formatInterval(alignment::Quantity quantity, double low, double high);

// Since when a measurement runs and where it comes from: "measuring since 10:42:05, 38 s, live COM3";
// once ended "10:42:05 to 10:42:43, 38 s, live COM3"; a loaded file "run3.lis, 38 s of records".
QString measurementText(const link::Measurement& measurement);

// "PASS", "WARN", "FAIL".
QString gradeText(alignment::Grade grade);
// Background of a graded value: green, yellow, red.
QColor gradeColour(alignment::Grade grade);

} // namespace orvex::dialogs
