// The one QApplication of the help tests, offscreen, with a temporary configuration folder.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        config_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(config_->isValid());
        // Set before the application exists, so that Qt takes its configuration and runtime
        // folders from here and not from the user's account.
        qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", config_->path().toLocal8Bit());
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }

    void TearDown() override {
        // The application goes first, while the folder it may still use exists.
        application_.reset();
        config_.reset();
    }

private:
    // QApplication keeps references to these, so they are members that outlive it.
    int argc_ = 1;
    char name_[16] = "help_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QTemporaryDir> config_;
    std::unique_ptr<QApplication> application_;
};

// googletest takes ownership and deletes it.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace
