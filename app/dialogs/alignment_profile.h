// The tolerance profile of the Alignment window: "alignment.ini" in the install directory, the pass
// and warn limits of each kind of quantity as text lines. A missing file means the default limits.
// A file that cannot be used whole gives the defaults and is moved aside as the settings files are,
// so the next save never overwrites what the user wrote.
#pragma once

#include "eval/alignment/tolerance.h"

#include <QString>
#include <QStringList>

namespace orvex::dialogs {

inline constexpr char kAlignmentProfileFileName[] = "alignment.ini";

struct ProfileLoad {
    alignment::Limits limits = alignment::defaultLimits();
    QStringList problems; // what could not be used ("line 3: ..."); empty for a good or missing file
    QString keptAside;    // where a malformed file went; empty when it stayed or there was none
};

// The profile in `directory`.
ProfileLoad loadAlignmentProfile(const QString& directory);

// Writes the profile (a temporary file renamed over the old one); false on a failure.
bool saveAlignmentProfile(const QString& directory, const alignment::Limits& limits);

// The message for a load with problems; empty when there is nothing to tell.
QString profileProblemText(const ProfileLoad& load, const QString& path);

} // namespace orvex::dialogs
