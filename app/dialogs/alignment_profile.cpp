#include "dialogs/alignment_profile.h"

#include "core/kept_aside.h"
#include "eval/alignment/limits_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace orvex::dialogs {

namespace {

// A profile is a few hundred bytes; anything far bigger is not one.
constexpr qint64 kMaxProfileBytes = 64 * 1024;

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
    if (!QFileInfo(path).isFile()) {
        return load;
    }
    QFile file(path);
    QByteArray bytes;
    if (!file.open(QIODevice::ReadOnly)) {
        load.problems.append(QStringLiteral("the file cannot be opened"));
    } else if (file.size() > kMaxProfileBytes) {
        load.problems.append(QStringLiteral("the file is far too big for a profile"));
    } else {
        bytes = file.readAll();
        const auto parse = alignment::limitsFromText(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        for (const std::string& error : parse.errors) {
            load.problems.append(QString::fromStdString(error));
        }
        if (load.problems.isEmpty()) {
            load.limits = parse.limits;
            return load;
        }
    }
    file.close();
    // Part of a profile is no profile: all defaults, and the file out of the way of the next save.
    load.limits = alignment::defaultLimits();
    if (const auto kept = core::keepAside(path)) {
        load.keptAside = *kept;
    }
    return load;
}

bool saveAlignmentProfile(const QString& directory, const alignment::Limits& limits) {
    QDir().mkpath(directory);
    QByteArray bytes(kHeader);
    bytes += QByteArray::fromStdString(alignment::limitsToText(limits)).replace("\n", "\r\n");
    QSaveFile file(profilePath(directory));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QString profileProblemText(const ProfileLoad& load, const QString& path) {
    if (load.problems.isEmpty()) {
        return {};
    }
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
