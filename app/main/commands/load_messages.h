// The messages after File > Load: what was loaded, or why nothing was.
#pragma once

#include "link/data_set.h"

#include <QString>

namespace orvex::main {

// "Setup and Status Data successfully loaded" and its three siblings, with the loader's warning
// (rows it had to leave out) as a second paragraph when it gave one.
QString loadedMessage(link::DataSet kind, const QString& warning = {});

// "Invalid ZE70 Software File Type", with the loader's reason as a second paragraph when it gave one.
QString loadFailedMessage(const QString& reason = {});

} // namespace orvex::main
