// Reading and writing "orvex70.ini" and "grating2.ini" in the install directory. Both are plain text
// with CR LF line ends; the meaning of a line in "orvex70.ini" comes from its position, not its key.
#pragma once

#include "main/settings/main_settings.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace orvex {

inline constexpr char kSettingsFileName[] = "orvex70.ini";
inline constexpr char kGratingFileName[] = "grating2.ini";

// The exact bytes written to each file.
QByteArray settingsFileBytes(const MainSettings& settings);
QByteArray gratingFileBytes(const MainSettings& settings);

// The settings held by the bytes of the two files; empty when either is malformed.
std::optional<MainSettings> parseSettingsFiles(const QByteArray& settingsFile, const QByteArray& gratingFile);

// The settings from the files in directory. A missing "orvex70.ini", a malformed one, or a missing
// or unreadable "grating2.ini" give all defaults.
MainSettings LoadSettings(const QString& directory);

// Writes both files into directory, each to a temporary file renamed over the old one, so a failed
// write never leaves a truncated file. A failure on "orvex70.ini" leaves "grating2.ini" as it was.
// Returns false on a failure; callers ignore it.
bool SaveSettings(const QString& directory, const MainSettings& settings);

} // namespace orvex
