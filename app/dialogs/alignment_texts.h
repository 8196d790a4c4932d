// How the Alignment window names, formats and colours what the analysis measures.
#pragma once

#include "eval/alignment/tolerance.h"

#include <QColor>
#include <QString>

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

// "PASS", "WARN", "FAIL".
QString gradeText(alignment::Grade grade);
// Background of a graded value: green, yellow, red.
QColor gradeColour(alignment::Grade grade);

} // namespace orvex::dialogs
