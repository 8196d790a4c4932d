#include "core/install_directory.h"

#include <QDir>
#include <QFileInfo>

namespace orvex::core {

QString installDirectory() {
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QFileInfo(base).isRelative()) {
        base = QDir::homePath() + QStringLiteral("/.config");
    }
    const QString directory = QDir::cleanPath(base + QStringLiteral("/orvex"));
    QDir().mkpath(directory);
    return directory;
}

} // namespace orvex::core
