/*
 * Renames a file to the first unused name beside it; the first failed rename ends the search.
 */
#include "core/kept_aside.h"

#include <QFile>
#include <QFileInfo>

namespace orvex::core {

namespace {
// Names tried for a file kept aside.
constexpr int kMaxKeptCopies = 99;
} // namespace

std::optional<QString> keepAside(const QString& path) {
    for (int n = 1; n <= kMaxKeptCopies; ++n) {
        const QString target = path + QStringLiteral(".bad") + (n > 1 ? QString::number(n) : QString());
        if (QFileInfo::exists(target)) {
            continue;
        }
        // QFile::rename refuses an existing target, so a copy that appears after the check above
        // survives.
        if (QFile::rename(path, target)) {
            return target;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace orvex::core
