// Files opened by name may be anything: a FIFO that never answers, a device that never ends, a link
// planted where a file will be saved. Reading opens without blocking, takes only regular files and
// stops at a bound; saving writes a new file beside the target and renames it over the target, so
// a link at the target is replaced, never followed, and a failed save leaves the old file whole.
// Paths are the system's bytes: a name that is not UTF-8 is used as it is.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::safe_file {

// The whole contents of the regular file at `path` when it holds at most `maxBytes`; otherwise
// empty, with the reason in `error` ("not a regular file", "larger than N bytes", or the system's
// own words, such as "No such file or directory").
std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string& error);

// Replaces `path` with a file holding `bytes`. An existing regular file's permissions are kept.
// Returns the empty string on success, else the reason in the system's words ("No space left on
// device", "Read-only file system"); the target is then unchanged.
std::string replaceFile(const std::filesystem::path& path, std::string_view bytes);

// The same with the temporary file's names (".<name>.<part>.part" beside the target) drawn from
// `names` instead of at random, so a test can plant links where the save will try first.
using TemporaryNames = std::function<std::string()>;
std::string replaceFile(const std::filesystem::path& path, std::string_view bytes,
                        const TemporaryNames& names);

} // namespace orvex::safe_file
