#include "data_file_fixture.h"
#include "link/files/data_files.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orvex::files {
namespace {

using test::makeRings;
using test::readFile;
using test::Rings;
using test::TempDir;
using test::writeFile;

namespace fs = std::filesystem;

const std::string kGoodContents = "an earlier, complete data file\r\n";

class DataFileSave : public testing::Test {
protected:
    DataFileSave() {
        auto& r = rings->positionVelocity;
        r.state.ringFull = true; // 20000 rows: well over a kilobyte
    }

    std::vector<std::string> namesIn(const fs::path& directory) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    std::unique_ptr<Rings> rings = makeRings();
    TempDir dir;
};

TEST_F(DataFileSave, ReplacesAnExistingFile) {
    const fs::path target = dir / "run.pos";
    writeFile(target, kGoodContents);
    savePositionVelocity(target, rings->positionVelocity, {"counts", 1.0f, 1.0f});
    EXPECT_EQ(readFile(target), positionVelocityText(rings->positionVelocity, {"counts", 1.0f, 1.0f}));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"run.pos"});
}

TEST_F(DataFileSave, MissingDirectoryThrows) {
    EXPECT_THROW(saveEncoderSignal(dir / "absent" / "run.lis", rings->encoderSignal), DataFileError);
}

TEST_F(DataFileSave, TargetThatIsADirectoryThrows) {
    fs::create_directory(dir / "run.man");
    EXPECT_THROW(saveSetupStatus(dir / "run.man", rings->setupStatus, {"mm", 1.0f, 1.0f}), DataFileError);
    EXPECT_TRUE(fs::is_directory(dir / "run.man"));
}

TEST_F(DataFileSave, RefusedUnitsKeepTheExistingFile) {
    const fs::path target = dir / "run.str";
    writeFile(target, kGoodContents);
    EXPECT_THROW(saveSignalStrength(target, rings->signalStrength, {"mm\nx", 1.0f, 1.0f}), DataFileError);
    EXPECT_EQ(readFile(target), kGoodContents);
}

// Lets this thread obey file permissions for the lifetime of the object, as an ordinary user does,
// even when the tests run as the superuser: the capabilities that override them leave the thread's
// effective set (the permitted set keeps them, so they come back).
class FilePermissionsObeyed {
public:
    FilePermissionsObeyed() {
        if (syscall(SYS_capget, &header_, saved_) != 0) {
            return;
        }
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
            lowered[capability / 32].effective &= ~(1u << (capability % 32));
        }
        lowered_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~FilePermissionsObeyed() {
        if (lowered_) {
            syscall(SYS_capset, &header_, saved_);
        }
    }
    FilePermissionsObeyed(const FilePermissionsObeyed&) = delete;
    FilePermissionsObeyed& operator=(const FilePermissionsObeyed&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

TEST_F(DataFileSave, UnwritableDirectoryKeepsTheExistingFile) {
    const fs::path target = dir / "run.pos";
    writeFile(target, kGoodContents);
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    FilePermissionsObeyed obeyed;
    ASSERT_FALSE(std::ofstream(dir / "probe").is_open()) << "the directory should refuse new files";
    EXPECT_THROW(savePositionVelocity(target, rings->positionVelocity, {"counts", 1.0f, 1.0f}),
                 DataFileError);
    EXPECT_EQ(readFile(target), kGoodContents);
}

// Lowers the largest file size this process may write, for the lifetime of the object.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN); // a write beyond the limit fails instead
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(DataFileSave, WriteFailingHalfwayKeepsTheExistingFile) {
    const fs::path target = dir / "run.pos";
    writeFile(target, kGoodContents);
    {
        FileSizeLimit limit(4096);
        EXPECT_THROW(savePositionVelocity(target, rings->positionVelocity, {"counts", 1.0f, 1.0f}),
                     DataFileError);
    }
    EXPECT_EQ(readFile(target), kGoodContents);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"run.pos"}) << "a partial file was left behind";
}

// A link planted where the file is saved (a shared folder, a program run by the superuser) is
// replaced by the file; what it points to is never written.
TEST_F(DataFileSave, ALinkAtTheTargetIsReplacedNotFollowed) {
    const fs::path victim = dir / "victim.txt";
    writeFile(victim, kGoodContents);
    const fs::path target = dir / "run.man";
    fs::create_symlink(victim, target);
    saveSetupStatus(target, rings->setupStatus, {"mm", 1.0f, 1.0f});
    EXPECT_EQ(readFile(victim), kGoodContents);
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(readFile(target), setupStatusText(rings->setupStatus, {"mm", 1.0f, 1.0f}));
}

// The error names the file and says in the system's words why it could not be saved: the message
// shown to the technician carries it below its own text.
TEST_F(DataFileSave, TheErrorCarriesTheSystemsReason) {
    const auto messageOf = [this](const fs::path& target) -> std::string {
        try {
            saveEncoderSignal(target, rings->encoderSignal);
        } catch (const DataFileError& error) {
            return error.what();
        }
        return "saved";
    };
    writeFile(dir / "file", kGoodContents);
    EXPECT_EQ(messageOf(dir / "absent" / "run.lis"),
              "Cannot save " + (dir / "absent" / "run.lis").string() + ": No such file or directory");
    // A file where a folder is expected fails for every user, the superuser too.
    EXPECT_EQ(messageOf(dir / "file" / "run.lis"),
              "Cannot save " + (dir / "file" / "run.lis").string() + ": Not a directory");
    {
        FileSizeLimit limit(4096); // as a full disk fails a write
        rings->encoderSignal.state.ringFull = true;
        EXPECT_EQ(messageOf(dir / "big.lis"),
                  "Cannot save " + (dir / "big.lis").string() + ": File too large");
    }
    {
        fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
        FilePermissionsObeyed obeyed;
        EXPECT_EQ(messageOf(dir / "run.lis"),
                  "Cannot save " + (dir / "run.lis").string() + ": Permission denied");
    }
    fs::permissions(dir.path(), fs::perms::owner_all);
}

TEST_F(DataFileSave, SaveLeavesTheRingUnchanged) {
    auto& r = rings->setupStatus;
    r.state.writeIndex = 12;
    r.state.totalTime = 3.5f;
    r.position[3] = 77;
    saveSetupStatus(dir / "run.man", r, {"mm", 1.0f, 1.0f});
    EXPECT_EQ(r.state.writeIndex, 12);
    EXPECT_EQ(r.state.totalTime, 3.5f);
    EXPECT_FALSE(r.state.loadedFromFile);
    EXPECT_EQ(r.position[3], 77);
}

} // namespace
} // namespace orvex::files
