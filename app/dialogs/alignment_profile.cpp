/*
 * Reads the tolerance limits from their text file, writes them back, and words the message for a
 * load that went wrong. Loading is all or nothing: a failed read or a single error in the text
 * discards whatever did parse, and the file is then moved aside. The outcome travels in
 * ProfileLoad, whose problems and keptAside decide what profileProblemText says.
 */
#include "dialogs/alignment_profile.h"

#include "core/kept_aside.h"
#include "core/safe_file.h"
#include "eval/alignment/limits_text.h"

#include <QDir>
#include <QFileInfo>

namespace orvex::dialogs {

namespace {

// A profile is a few hundred bytes; anything far bigger is not one.
constexpr qint64 kMaxProfileBytes = 64 * 1024;

// The line ends are CRLF already, because saveAlignmentProfile converts only the limits' text that
// follows.
constexpr char kHeader[] =
    "# Alignment tolerances: key = low high, in % of full scale (the ratio as x / y,\r\n"
    "# the phase error in degrees). pass: green, warn: yellow, outside warn: red.\r\n";

QString profilePath(const QString& directory) {
    return QDir(directory).filePath(QString::fromLatin1(kAlignmentProfileFileName));
}

} // namespace

ProfileLoad loadAlignmentProfile(const QString& directory) {
    ProfileLoad load;
    const QString path = profilePath(directory);
    // A directory of that name counts as no file too: the defaults go back with no problem to
    // report.
    if (!QFileInfo(path).isFile()) {
        return load;
    }
    QString reason;
    const auto bytes = core::readFileBounded(path, kMaxProfileBytes, &reason);
    if (!bytes) {
        load.problems.append(QStringLiteral("the file cannot be read: ") + reason);
    } else {
        const auto parse = alignment::limitsFromText(
            std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())));
        for (const std::string& error : parse.errors) {
            load.problems.append(QString::fromStdString(error));
        }
        if (load.problems.isEmpty()) {
            load.limits = parse.limits;
            return load;
        }
    }
    // Part of a profile is no profile: all defaults, and the file out of the way of the next save.
    load.limits = alignment::defaultLimits();
    // If the move fails, keptAside stays empty, and the message then warns that the next save will
    // replace the file.
    if (const auto kept = core::keepAside(path)) {
        load.keptAside = *kept;
    }
    return load;
}

bool saveAlignmentProfile(const QString& directory, const alignment::Limits& limits) {
    QDir().mkpath(directory);
    QByteArray bytes(kHeader);
    // Converted on its own, since the header's CRLF would otherwise become CR CR LF.
    bytes += QByteArray::fromStdString(alignment::limitsToText(limits)).replace("\n", "\r\n");
    return core::saveFileReplacing(profilePath(directory), bytes).isEmpty();
}

QString profileProblemText(const ProfileLoad& load, const QString& path) {
    if (load.problems.isEmpty()) {
        return {};
    }
    // Both values go in with one call, so a "%2" inside the path is not taken for a place to fill.
    QString text = QStringLiteral("The alignment tolerance profile %1 could not be read, so the default "
                                  "tolerances are used.\n\n%2")
                       .arg(QDir::toNativeSeparators(path), load.problems.join(QLatin1Char('\n')));
    if (!load.keptAside.isEmpty()) {
        text += QStringLiteral("\n\nWhat it held is kept in:\n") + QDir::toNativeSeparators(load.keptAside);
    } else {
        text += QStringLiteral("\n\nIt could not be kept aside and will be replaced when the tolerances "
                               "are saved.");
    }
    return text;
}

} // namespace orvex::dialogs
