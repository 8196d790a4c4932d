/*
 * Reads the whole file into memory, up to a size limit, and passes its text to parseDataFile,
 * which fills the ring.
 */
#include "link/files/data_file_loader.h"

#include "core/safe_file.h"

#include <string_view>

namespace orvex::files {
namespace {

LoadResult unreadable(const std::filesystem::path& path, const std::string& why) {
    LoadResult result;
    result.error = "Cannot read " + path.string() + ": " + why;
    return result;
}

} // namespace

LoadResult loadDataFile(const std::filesystem::path& path, DataFileRings rings) {
    QString reason;
    const auto bytes = core::readFileBounded(path, static_cast<qint64>(kMaxDataFileBytes), &reason);
    if (!bytes) {
        return unreadable(path, reason.toStdString());
    }
    // The view borrows the buffer of `bytes`, which must live until parsing ends; the parser
    // copies what it keeps.
    return parseDataFile(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())),
                         rings);
}

} // namespace orvex::files
