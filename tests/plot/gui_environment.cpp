// The one QGuiApplication of the plot tests, offscreen, with a temporary configuration folder.
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        config_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(config_->isValid());
        qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", config_->path().toLocal8Bit());
        // Qt picks its platform while the application is constructed, so this must come first. A
        // platform set from outside is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        application_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }

    void TearDown() override {
        // The application goes first, while its configuration folder still exists.
        application_.reset();
        config_.reset();
    }

private:
    // QGuiApplication holds on to argc and argv, so they must live as long as it does.
    int argc_ = 1;
    char name_[16] = "plot_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QTemporaryDir> config_;
    std::unique_ptr<QGuiApplication> application_;
};

// GoogleTest takes ownership and deletes the environment.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

} // namespace
