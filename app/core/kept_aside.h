// Keeping a file the program cannot read out of the way of the next save: the user's own values
// survive as "<file>.bad" beside it, and the next load starts from defaults without the bad file.
#pragma once

#include <QString>
#include <optional>

namespace orvex::core {

// Moves the file at `path` to the first free name "<file>.bad", "<file>.bad2", ... (an older copy
// is never overwritten); the new path, or nothing when it could not be moved.
std::optional<QString> keepAside(const QString& path);

} // namespace orvex::core
