// Reading and writing "orvex70.ini" and "grating2.ini" in the install directory. Both are plain text
// with CR LF line ends; the meaning of a line in "orvex70.ini" comes from its position, not its key.
#pragma once

#include "core/main_settings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvex::core {

inline constexpr char kSettingsFileName[] = "orvex70.ini";
inline constexpr char kGratingFileName[] = "grating2.ini";

// The exact bytes written to each file.
QByteArray settingsFileBytes(const MainSettings& settings);
QByteArray gratingFileBytes(const MainSettings& settings);

// The settings held by the bytes of the two files; empty when they cannot be read (a line missing,
// a value that does not convert, no grating with both a CPR and a description). A value that
// converts but lies outside its range is limited to the range.
std::optional<MainSettings> parseSettingsFiles(const QByteArray& settingsFile, const QByteArray& gratingFile);

// What a load found: the settings in force and, when defaults had to be used, where the files that
// the next save would have overwritten were moved.
struct SettingsLoad {
    MainSettings settings;
    QStringList keptAside;    // the new paths ("orvex70.ini.bad", "grating2.ini.bad", ...)
    QStringList notKeptAside; // files that should have been moved but could not be
};

// The settings from the files in directory. A missing "orvex70.ini" gives the defaults. Files that
// cannot be read give the defaults too, after each file that held something the defaults would
// lose has been moved to "<name>.bad" (or "<name>.bad2" and on, when that name is taken): the user's
// settings and custom gratings survive the next save, and a later load sees no bad file again.
SettingsLoad loadSettingsFiles(const QString& directory);
// loadSettingsFiles(directory).settings, for callers that tell the user nothing.
MainSettings LoadSettings(const QString& directory);

// The one message telling the user that defaults are used and where the files were kept; empty when
// the load has nothing to tell.
QString unreadableSettingsText(const SettingsLoad& load);

// Writes both files into directory, each to a new file renamed over the old one, so a failed write
// never leaves a truncated file and a link at either name is replaced, not written through. A
// failure on "orvex70.ini" leaves "grating2.ini" as it was. Empty when saved, else the file and the
// reason ("/home/t/.config/orvex/orvex70.ini: Read-only file system").
QString saveSettingsFiles(const QString& directory, const MainSettings& settings);
// saveSettingsFiles(directory, settings) is empty.
bool SaveSettings(const QString& directory, const MainSettings& settings);

// The one message telling the user that the settings were not saved; saveSettingsFiles' reason goes
// below it.
QString unsavedSettingsText();

} // namespace orvex::core
