/*
 * Adapts the safe_file functions to Qt types. The QString overloads convert the path with
 * localPath and pass it to the filesystem::path overloads, which do the work and turn error texts
 * into QString.
 */
#include "core/safe_file.h"

#include <QFile>
#include <algorithm>
#include <orvex/safe_file.hpp>
#include <string>
#include <string_view>

namespace orvex::core {

std::filesystem::path localPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

std::optional<QByteArray> readFileBounded(const QString& path, qint64 maxBytes, QString* reason) {
    return readFileBounded(localPath(path), maxBytes, reason);
}

std::optional<QByteArray> readFileBounded(const std::filesystem::path& path, qint64 maxBytes,
                                          QString* reason) {
    std::string error;
    // A negative bound becomes 0; cast directly to size_t it would turn into a huge one.
    const auto bytes =
        safe_file::readRegularFile(path, static_cast<std::size_t>(std::max<qint64>(maxBytes, 0)), error);
    if (!bytes) {
        // Written only on failure; after a successful read the caller's text is unchanged.
        if (reason != nullptr) {
            *reason = QString::fromStdString(error);
        }
        return std::nullopt;
    }
    return QByteArray::fromStdString(*bytes);
}

QString saveFileReplacing(const QString& path, const QByteArray& bytes) {
    return saveFileReplacing(localPath(path), bytes);
}

QString saveFileReplacing(const std::filesystem::path& path, const QByteArray& bytes) {
    // The view carries the length, so zero bytes inside the data do not cut it short.
    return QString::fromStdString(safe_file::replaceFile(
        path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

} // namespace orvex::core
