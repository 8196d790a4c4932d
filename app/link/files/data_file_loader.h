// Loading a data file from disk into the ring of its kind (see parseDataFile for the rules).
#pragma once

#include "link/files/data_file_parser.h"

#include <cstdint>
#include <filesystem>

namespace orvex::files {

// Larger files are refused unread: a full ring's file is far smaller.
inline constexpr std::uintmax_t kMaxDataFileBytes = 64u * 1024u * 1024u;

// A file that cannot be opened or read is not a data file: kind -1, ok false, with the reason in
// `error`; the rings are not touched.
LoadResult loadDataFile(const std::filesystem::path& path, DataFileRings rings);

} // namespace orvex::files
