// The fixed texts of the four data file types: type lines, header prefixes and column lines.
#pragma once

#include "link/data_set.h"

#include <array>
#include <string_view>

namespace orvex::files {

inline constexpr std::string_view kLineEnd = "\r\n";
// The UTF-8 byte order mark some editors write first; the loader skips it.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Type lines written today, by DataSet value.
inline constexpr std::array<std::string_view, link::kDataSetCount> kTypeLines = {
    "ze701.1setupandstatus", "ze701.1encodersignal", "ze701.1signalstrength", "ze701.1positionvelocity"};
// Type lines of files from earlier versions; same header and rows.
inline constexpr std::array<std::string_view, link::kDataSetCount> kOlderTypeLines = {
    "ze70setupandstatus", "ze70encodersignal", "ze70signalstrength", "ze70positionvelocity"};
// A longer first line is not a data file.
inline constexpr std::size_t kMaxTypeLineLength = 79;

// Header lines 2 to 4 of the files that carry units (all but EncoderSignal). The loader drops as
// many characters as these prefixes have without comparing them.
inline constexpr std::string_view kUnitsPrefix = "PosUnits=";
inline constexpr std::string_view kUnitsPerCountPrefix = "PositionResMult=";
inline constexpr std::string_view kInterpolationScalePrefix = "PositionInterpMult=";

// Column header lines, by DataSet value.
inline constexpr std::array<std::string_view, link::kDataSetCount> kColumnLines = {
    "Pos\txAD\tyAD\tStatus\tTime", "xAD\tyAD\tMag\tAngle\tTime", "Pos\txAD\tyAD\tTime",
    "Pos\t\t\tVel\t\t\tTime"};

// Number of fields in a data row, by DataSet value.
inline constexpr std::array<int, link::kDataSetCount> kRowFields = {5, 5, 4, 3};

constexpr bool carriesUnits(link::DataSet kind) {
    return kind != link::DataSet::EncoderSignal;
}

} // namespace orvex::files
