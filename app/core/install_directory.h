// The program's install directory: $XDG_CONFIG_HOME/orvex (default ~/.config/orvex). It holds the
// settings files and the port map.
#pragma once

#include <QString>

namespace orvex::core {

// The directory's path; it is created when it does not exist yet.
QString installDirectory();

} // namespace orvex::core
