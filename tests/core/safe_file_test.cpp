// Reading files that may be no file at all, and saving without writing through a planted link.
#include "core/safe_file.h"
#include "support/fifo_deadline.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <orvex/safe_file.hpp>
#include <string>
#include <sys/stat.h>

using orvex::core::readFileBounded;
using orvex::core::saveFileReplacing;
using orvex::test::FifoDeadline;

namespace {

class SafeFile : public testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QByteArray read(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Every name in the folder, hidden ones (where a save's temporary file would be) included.
    QStringList names() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir;
};

TEST_F(SafeFile, ReadsWhatARegularFileHoldsUpToTheBound) {
    write(QStringLiteral("ten"), "0123456789");
    EXPECT_EQ(readFileBounded(path(QStringLiteral("ten")), 10), QByteArray("0123456789"));
    write(QStringLiteral("empty"), "");
    EXPECT_EQ(readFileBounded(path(QStringLiteral("empty")), 10), QByteArray(""));
    // Through a link: only the file it leads to counts.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("ten")), path(QStringLiteral("link"))));
    EXPECT_EQ(readFileBounded(path(QStringLiteral("link")), 10), QByteArray("0123456789"));
}

// A FIFO without a writer would hold the read for good, a device would never end, a folder is no
// file, and a file beyond the bound is no file of its kind: each is refused at once with the reason.
TEST_F(SafeFile, RefusesWhatIsNoRegularFileOrTooLarge) {
    const QString fifo = path(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    write(QStringLiteral("eleven"), "0123456789A");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path(QStringLiteral("zero-link"))));
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {fifo, QStringLiteral("not a regular file")},
        {QStringLiteral("/dev/zero"), QStringLiteral("not a regular file")},
        {path(QStringLiteral("zero-link")), QStringLiteral("not a regular file")},
        {dir.path(), QStringLiteral("not a regular file")},
        {path(QStringLiteral("eleven")), QStringLiteral("larger than 10 bytes")},
        {path(QStringLiteral("absent")), QStringLiteral("No such file or directory")},
    };
    for (const auto& c : cases) {
        FifoDeadline deadline(orvex::core::localPath(fifo));
        QString reason;
        EXPECT_EQ(readFileBounded(c.path, 10, &reason), std::nullopt) << c.path.toStdString();
        EXPECT_EQ(reason, c.reason) << c.path.toStdString();
        EXPECT_FALSE(deadline.finish()) << c.path.toStdString() << ": the read waited for a writer";
    }
}

TEST_F(SafeFile, SaveCreatesOrReplacesTheFileAndLeavesNothingElse) {
    EXPECT_EQ(saveFileReplacing(path(QStringLiteral("new.txt")), "first"), QString());
    EXPECT_EQ(read(QStringLiteral("new.txt")), "first");
    EXPECT_EQ(saveFileReplacing(path(QStringLiteral("new.txt")), "second, longer"), QString());
    EXPECT_EQ(read(QStringLiteral("new.txt")), "second, longer");
    EXPECT_EQ(names(), QStringList{QStringLiteral("new.txt")});
}

// The replaced file keeps its permissions; a new file gets the usual ones for a new file.
TEST_F(SafeFile, SaveKeepsTheReplacedFilesPermissions) {
    write(QStringLiteral("private"), "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path(QStringLiteral("private"))).constData(), 0640), 0);
    ASSERT_EQ(saveFileReplacing(path(QStringLiteral("private")), "new"), QString());
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("private"))).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    const mode_t mask = ::umask(022);
    ASSERT_EQ(saveFileReplacing(path(QStringLiteral("fresh")), "new"), QString());
    ::umask(mask);
    ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("fresh"))).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
}

// A link planted at the target is replaced by the file; the file it leads to is never written,
// also when it cannot be reached (a dangling link would otherwise create its target).
TEST_F(SafeFile, SaveReplacesALinkAtTheTargetInsteadOfFollowingIt) {
    write(QStringLiteral("victim"), "precious");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("victim")), path(QStringLiteral("report.json"))));
    ASSERT_TRUE(
        QFile::link(path(QStringLiteral("created-elsewhere")), path(QStringLiteral("dangling.json"))));
    for (const QString& name : {QStringLiteral("report.json"), QStringLiteral("dangling.json")}) {
        ASSERT_EQ(saveFileReplacing(path(name), "the report"), QString()) << name.toStdString();
        EXPECT_FALSE(QFileInfo(path(name)).isSymLink()) << name.toStdString();
        EXPECT_EQ(read(name), "the report") << name.toStdString();
    }
    EXPECT_EQ(read(QStringLiteral("victim")), "precious");
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("created-elsewhere"))));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("dangling.json"), QStringLiteral("report.json"),
                                    QStringLiteral("victim")}));
}

// The temporary file is made only under a name nobody holds: a link planted where the save tries
// first (the names are drawn at random; here the test gives them) is left alone, its target too,
// and the save goes on under the next name.
TEST_F(SafeFile, ALinkPlantedAtTheTemporaryNameIsNotFollowed) {
    write(QStringLiteral("victim"), "precious");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("victim")), path(QStringLiteral(".data.man.1.part"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere")), path(QStringLiteral(".data.man.2.part"))));
    int drawn = 0;
    const auto drawNames = [&drawn] { return std::to_string(++drawn); };
    EXPECT_EQ(orvex::safe_file::replaceFile(orvex::core::localPath(path(QStringLiteral("data.man"))),
                                            "the data", drawNames),
              "");
    EXPECT_EQ(drawn, 3);
    EXPECT_EQ(read(QStringLiteral("data.man")), "the data");
    EXPECT_EQ(read(QStringLiteral("victim")), "precious");
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("elsewhere"))));
    EXPECT_EQ(names(), (QStringList{QStringLiteral(".data.man.1.part"), QStringLiteral(".data.man.2.part"),
                                    QStringLiteral("data.man"), QStringLiteral("victim")}));
}

// A failed save gives the system's reason and leaves the old file and no temporary one.
TEST_F(SafeFile, AFailedSaveGivesTheReasonAndChangesNothing) {
    write(QStringLiteral("file"), "a file where a folder is expected");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    EXPECT_EQ(saveFileReplacing(path(QStringLiteral("file/x")), "bytes"), QStringLiteral("Not a directory"));
    EXPECT_EQ(saveFileReplacing(path(QStringLiteral("absent/x")), "bytes"),
              QStringLiteral("No such file or directory"));
    EXPECT_EQ(saveFileReplacing(path(QStringLiteral("folder")), "bytes"), QStringLiteral("Is a directory"));
    EXPECT_EQ(read(QStringLiteral("file")), "a file where a folder is expected");
    EXPECT_EQ(names(), (QStringList{QStringLiteral("file"), QStringLiteral("folder")}));
}

} // namespace
