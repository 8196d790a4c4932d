#include "link/files/data_file_loader.h"

#include <fstream>
#include <system_error>

namespace orvex::files {
namespace {

LoadResult unreadable(const std::filesystem::path& path, const std::string& why) {
    LoadResult result;
    result.error = "Cannot read " + path.string() + ": " + why;
    return result;
}

} // namespace

LoadResult loadDataFile(const std::filesystem::path& path, DataFileRings rings) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return unreadable(path, ec ? ec.message() : "not a file");
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        return unreadable(path, ec.message());
    }
    if (size > kMaxDataFileBytes) {
        return unreadable(path, "the file is too large for a data file");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return unreadable(path, "cannot open the file");
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    if (in.bad() || in.gcount() != static_cast<std::streamsize>(size)) {
        return unreadable(path, "read error");
    }
    return parseDataFile(text, rings);
}

} // namespace orvex::files
