// Saving a ring to its data file. The file is written beside the target under a new temporary name
// and renamed over it only when complete, so a failed save never leaves a partial file in place of a
// good one, and a link at the target is replaced, not written through. A failure throws
// DataFileError naming the file and the system's reason; the ring is never changed.
#pragma once

#include "link/data_set.h"
#include "link/files/data_file_error.h"
#include "link/files/data_file_text.h"

#include <filesystem>

namespace orvex::files {

void saveSetupStatus(const std::filesystem::path& path, const link::SetupStatusRing& ring,
                     const FileUnits& units);
void saveEncoderSignal(const std::filesystem::path& path, const link::EncoderSignalRing& ring);
void saveSignalStrength(const std::filesystem::path& path, const link::SignalStrengthRing& ring,
                        const FileUnits& units);
void savePositionVelocity(const std::filesystem::path& path, const link::PositionVelocityRing& ring,
                          const FileUnits& units);

// Writes `contents` to `path` by the same replace-when-complete rule.
void writeFileReplacing(const std::filesystem::path& path, std::string_view contents);

} // namespace orvex::files
