#include "core/install_directory.h"

#include <QDir>
#include <QFile>
#include <orvex/config_home.hpp>

namespace orvex::core {

QString installDirectory() {
    // The folder the library and the simulator find the port map in; without HOME, Qt's home.
    const auto home = orvex::configHome();
    const QString base =
        home ? QFile::decodeName(home->c_str()) : QDir::homePath() + QStringLiteral("/.config");
    const QString directory = QDir::cleanPath(base + QStringLiteral("/orvex"));
    QDir().mkpath(directory);
    return directory;
}

} // namespace orvex::core
