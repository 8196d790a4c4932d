/*
 * Checks which folder installDirectory names, and that it exists afterwards, by changing the
 * environment between calls. All tests share one process, so the answer has to follow the
 * variables as they stand at each call.
 */
#include "core/install_directory.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Points HOME and XDG_CONFIG_HOME into a temporary directory and restores them afterwards.
class InstallDirectory : public testing::Test {
protected:
    void SetUp() override {
        savedHome_ = qgetenv("HOME");
        savedConfig_ = qgetenv("XDG_CONFIG_HOME");
        // qgetenv gives an empty array for unset and empty alike; this flag lets TearDown tell
        // them apart.
        hadConfig_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        // Each test sets or unsets XDG_CONFIG_HOME itself before its first call, or the inherited
        // value would decide the folder.
        qputenv("HOME", home.path().toLocal8Bit());
    }
    void TearDown() override {
        qputenv("HOME", savedHome_);
        if (hadConfig_) {
            qputenv("XDG_CONFIG_HOME", savedConfig_);
        } else {
            qunsetenv("XDG_CONFIG_HOME");
        }
    }

    // Deleted with the fixture object, after TearDown has put HOME back.
    QTemporaryDir home;

private:
    QByteArray savedHome_;
    QByteArray savedConfig_;
    bool hadConfig_ = false;
};

TEST_F(InstallDirectory, UnderXdgConfigHomeAndCreated) {
    // Not created here, so the call has to make this folder as well as the one inside it.
    const QString config = home.filePath(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    const QString directory = orvex::core::installDirectory();
    EXPECT_EQ(directory, config + QStringLiteral("/orvex"));
    EXPECT_TRUE(QFileInfo(directory).isDir());
    EXPECT_EQ(orvex::core::installDirectory(), directory); // an existing directory is fine
}

TEST_F(InstallDirectory, DefaultsToDotConfigInHome) {
    qunsetenv("XDG_CONFIG_HOME");
    const QString directory = orvex::core::installDirectory();
    EXPECT_EQ(directory, QDir(home.path()).filePath(QStringLiteral(".config/orvex")));
    EXPECT_TRUE(QFileInfo(directory).isDir());
}

TEST_F(InstallDirectory, EmptyOrRelativeXdgConfigHomeIsIgnored) {
    for (const char* value : {"", "relative/config"}) {
        qputenv("XDG_CONFIG_HOME", value);
        EXPECT_EQ(orvex::core::installDirectory(),
                  QDir(home.path()).filePath(QStringLiteral(".config/orvex")))
            << value;
    }
}

} // namespace
