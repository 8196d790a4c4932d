// Number texts with the exact rules the displays, data files and settings files use. The decimal
// separator is always "."; the thousands separator is ",".
#pragma once

#include <string>

namespace orvex::numfmt {

// Fixed-point text: rounded to `precision` significant digits or to `decimals` digits after the
// point, whichever keeps fewer digits, then written with exactly `decimals` digits after the point.
// A value needing more than `precision` digits before the point is written in scientific notation
// (general format with `precision` digits) instead.
std::string fixed(double value, int precision, int decimals);

// As fixed, with thousands separators in the integer part.
std::string number(double value, int precision, int decimals);

// The shorter of plain or scientific notation with at most `precision` significant digits, without
// trailing zeros (general format).
std::string general(double value, int precision);

// Decimal integer with thousands separators ("16,384").
std::string thousands(long long value);

} // namespace orvex::numfmt
