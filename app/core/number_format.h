// Number texts with the exact rules the displays, data files and settings files use. The decimal
// separator is always "."; the thousands separator is ",".
//
// Every function works on the value's exact decimal expansion, first rounded to 18 significant digits
// (the widest conversion the texts were ever produced with), then rounded half away from zero to the
// requested digits. A precision is limited to 1..18, a number of decimals to 0..18. A value that
// rounds to zero is written without a minus sign ("0.00", never "-0.00"). Infinities and NaN are
// written "INF", "-INF" and "NAN".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvex::core::numfmt {

// Fixed-point text: rounded to `precision` significant digits or to `decimals` digits after the
// point, whichever keeps fewer digits, then written with exactly `decimals` digits after the point.
// A value needing more than `precision` digits before the point is written in scientific notation
// (general format with `precision` digits) instead.
//   fixed(1234.5678, 5, 4) == "1234.6000", fixed(0.000123456, 5, 4) == "0.0001"
std::string fixed(double value, int precision, int decimals);

// As fixed, with thousands separators in the integer part: number(1234567.5, 18, 2) == "1,234,567.50".
std::string number(double value, int precision, int decimals);

// The shorter of plain or scientific notation with at most `precision` significant digits, without
// trailing zeros (general format). Plain notation is used while the value has at most `precision`
// digits before the point and is at least 0.00001 in magnitude; otherwise scientific notation with
// one digit before the point and an exponent of at least `exponentDigits` digits (0..4), written
// with a sign only when negative: general(1.5e20, 15) == "1.5E20", general(1.5e-6, 15) == "1.5E-6".
std::string general(double value, int precision, int exponentDigits = 0);

// Decimal integer with thousands separators ("16,384").
std::string thousands(long long value);

// Reads a decimal number as the texts above and the files write it: optional blanks (spaces, tabs)
// around, an optional sign, digits with an optional "." and fraction, an optional exponent
// ("E", "e", with optional sign). Anything else, an empty text, or a value outside the range of a
// double gives nothing.
std::optional<double> parseNumber(std::string_view text);

} // namespace orvex::core::numfmt
