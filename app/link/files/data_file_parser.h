// Reading a data file's text into the ring of its kind. The text is checked completely before
// anything is stored: on any failure the ring and its state are left as they were.
#pragma once

#include "link/data_set.h"

#include <string>
#include <string_view>

namespace orvex::files {

// The link's four rings; a load changes only the one of the file's kind.
struct DataFileRings {
    link::SetupStatusRing& setupStatus;
    link::EncoderSignalRing& encoderSignal;
    link::SignalStrengthRing& signalStrength;
    link::PositionVelocityRing& positionVelocity;
};

struct LoadResult {
    bool ok = false;
    // DataSet value 0..3 of the recognised type line; -1 when the file is not a data file (then
    // nothing was read beyond the first line). A recognised file can still fail (ok false).
    int kind = -1;
    int count = 0;              // samples loaded
    bool hasUnits = false;      // the file carries units (all kinds but EncoderSignal): the three below
    std::string units;          // units text as stored (UTF-8)
    float unitsPerCount = 0.0f; // single precision, as the unit conversion keeps them
    float interpolationScale = 0.0f;
    std::string error; // why the load failed; empty on success
    // Set on success when rows were left out: rows beyond the ring's size, an incomplete last row.
    // One line each.
    std::string warning;
};

// Parses `text` as a data file. A UTF-8 byte order mark before the type line is skipped. Lines end
// in CR LF or LF. The units per count must be above 0, the interpolation scale from 0 to 1. Each
// data row is one line of blank- or tab-separated fields; blank lines are skipped. Positions must
// lie within +-(2^30 - 1) (what a 30-bit reading less a 30-bit zero offset can be), raw register
// values 0..65535, velocities a finite single-precision value, intervals at most 1E30 s either way;
// any other row fails the load, except a last row that was cut off (see `warning`): only complete
// rows count.
// On success the ring of the file's kind holds the rows in slots 0..count-1 and its state is:
// writeIndex = count (which is N after the file of a full ring), ringFull false, loadedFromFile
// true, replayTime 0, backLimit = backCount = count, replayIndex 0, totalTime = the intervals
// summed in single precision in row order. Rows beyond the ring's size are ignored (see `warning`).
LoadResult parseDataFile(std::string_view text, DataFileRings rings);

} // namespace orvex::files
