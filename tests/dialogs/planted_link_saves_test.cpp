// Every file the windows save (the report's remembered details have their own test) replaces a link planted
// at its name (a shared folder, a program run by the superuser) instead of writing through it: the file the
// link points to keeps its contents.
#include "dialogs/alarm_history_file.h"
#include "dialogs/alignment_profile.h"
#include "eval/alignment/tolerance.h"
#include "link/files/data_set_csv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace orvex::dialogs {
namespace {

struct SaveCase {
    const char* name;
    QString fileName;                                // what the save writes in the folder
    std::function<bool(const QString& folder)> save; // true when it says it saved
};

TEST(PlantedLink, EverySaveReplacesTheLinkAndLeavesItsTargetAlone) {
    const SaveCase cases[] = {
        {"alarm history", QStringLiteral("history.alm"),
         [](const QString& folder) {
             QString error;
             return writeAlarmHistoryFile(QDir(folder).filePath(QStringLiteral("history.alm")),
                                          {QStringLiteral("10:00:00  Red Alarm")}, error);
         }},
        {"tolerance profile", QString::fromLatin1(kAlignmentProfileFileName),
         [](const QString& folder) { return saveAlignmentProfile(folder, alignment::defaultLimits()); }},
        {"CSV export", QStringLiteral("export.csv"),
         [](const QString& folder) {
             QString error;
             return files::writeCsvFile(QDir(folder).filePath(QStringLiteral("export.csv")), "a,b\n", error);
         }},
    };
    for (const SaveCase& c : cases) {
        QTemporaryDir dir;
        const QString victim = dir.filePath(QStringLiteral("victim"));
        {
            QFile file(victim);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("precious");
        }
        const QString target = dir.filePath(c.fileName);
        ASSERT_TRUE(QFile::link(victim, target));
        EXPECT_TRUE(c.save(dir.path())) << c.name;
        EXPECT_FALSE(QFileInfo(target).isSymLink()) << c.name;
        EXPECT_TRUE(QFileInfo(target).isFile()) << c.name;
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "precious") << c.name;
    }
}

} // namespace
} // namespace orvex::dialogs
