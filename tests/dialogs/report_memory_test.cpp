// What the report remembers for next time, kept in "orvexreport.ini": whatever stands at that name,
// a FIFO, a device or a planted link, the report window neither waits nor writes through it.
#include "core/safe_file.h"
#include "dialogs/report/report_memory.h"
#include "support/fifo_deadline.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace orvex::dialogs::report {
namespace {

class ReportMemoryFile : public testing::Test {
protected:
    QString path() const { return reportSettingsPath(dir.path()); }

    QTemporaryDir dir;
    const ReportMemory remembered{{QStringLiteral("Zoë Smith"), QStringLiteral("Mill 3 X"),
                                   QStringLiteral("shimmed, cable fixed"), QStringLiteral("ENC-4711-A"),
                                   QStringLiteral("ZE-0815")},
                                  QStringLiteral("/srv/reports/line 1")};
};

bool same(const ReportMemory& a, const ReportMemory& b) {
    return a.details == b.details && a.folder == b.folder;
}

TEST_F(ReportMemoryFile, WhatIsSavedComesBack) {
    EXPECT_TRUE(same(loadReportMemory(path()), ReportMemory{})); // nothing yet
    saveReportMemory(path(), remembered);
    EXPECT_TRUE(same(loadReportMemory(path()), remembered));
}

// A FIFO there held File > Create Report for good: now it counts as nothing remembered, and the
// next save puts a file in its place.
TEST_F(ReportMemoryFile, AFifoInItsPlaceIsNotWaitedFor) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    {
        test::FifoDeadline deadline(core::localPath(path()));
        EXPECT_TRUE(same(loadReportMemory(path()), ReportMemory{}));
        EXPECT_FALSE(deadline.finish()) << "the load waited for a writer";
    }
    {
        test::FifoDeadline deadline(core::localPath(path()));
        saveReportMemory(path(), remembered);
        EXPECT_FALSE(deadline.finish()) << "the save waited for a writer";
    }
    EXPECT_TRUE(QFileInfo(path()).isFile());
    EXPECT_TRUE(same(loadReportMemory(path()), remembered));
}

TEST_F(ReportMemoryFile, ALinkInItsPlaceIsReplacedNotWrittenThrough) {
    const QString victim = dir.filePath(QStringLiteral("victim"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not report settings");
    }
    ASSERT_TRUE(QFile::link(victim, path()));
    saveReportMemory(path(), remembered);
    EXPECT_FALSE(QFileInfo(path()).isSymLink());
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "not report settings");
    EXPECT_TRUE(same(loadReportMemory(path()), remembered));
}

} // namespace
} // namespace orvex::dialogs::report
