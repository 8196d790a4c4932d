// The program's way to read and save its files by name (see orvex/safe_file.hpp): reads take only
// regular files, without blocking, up to a bound; saves replace the target by renaming a complete new
// file over it, never writing through a link planted there.
#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <optional>

namespace orvex::core {

// The system's bytes for a path held as text.
std::filesystem::path localPath(const QString& path);

// The contents of the regular file at `path` when it holds at most `maxBytes`; otherwise empty, with
// the reason in `reason` when given.
std::optional<QByteArray> readFileBounded(const QString& path, qint64 maxBytes, QString* reason = nullptr);
std::optional<QByteArray> readFileBounded(const std::filesystem::path& path, qint64 maxBytes,
                                          QString* reason = nullptr);

// Replaces the file at `path` with `bytes`. Empty when saved, else the reason in the system's words.
QString saveFileReplacing(const QString& path, const QByteArray& bytes);
QString saveFileReplacing(const std::filesystem::path& path, const QByteArray& bytes);

} // namespace orvex::core
