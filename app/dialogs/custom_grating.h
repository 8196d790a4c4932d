// The rules for a custom rotary grating typed into the encoder set-up window: its counts per
// revolution and its description line.
#pragma once

#include <QString>
#include <optional>

namespace orvex::dialogs {

// Counts per revolution are whole numbers of up to eight digits, so that the description line shows
// them in full ("99,999,999"); zero would leave nothing to divide a revolution by.
inline constexpr int kMinCustomCpr = 1;
inline constexpr int kMaxCustomCpr = 99'999'999;

// The CPR text as a whole decimal number in range: blanks around it and a leading "+" are allowed,
// nothing else (no fraction, exponent, separators or letters).
std::optional<int> parseCustomGratingCpr(const QString& text);

// " " + the size text as typed + "mm - " + the CPR with thousands separators + " CPR at x4 interp".
QString customGratingLine(const QString& sizeText, int cpr);

} // namespace orvex::dialogs
