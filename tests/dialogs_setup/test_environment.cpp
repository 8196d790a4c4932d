// Every test of the windows runs offscreen, with the application object in place and a temporary
// XDG_CONFIG_HOME (the install directory, where the settings files and the port map go).
#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The offscreen platform cannot pass a fixed window size on; it says so for every window shown.
QtMessageHandler defaultHandler = nullptr;
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.contains(QLatin1String("does not support propagateSizeHints"))) {
        return;
    }
    defaultHandler(type, context, message);
}

class WindowTestEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        home_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(home_->isValid());
        ::setenv("XDG_CONFIG_HOME", home_->path().toLocal8Bit().constData(), 1);
        ::setenv("XDG_RUNTIME_DIR", home_->path().toLocal8Bit().constData(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        defaultHandler = qInstallMessageHandler(quietHandler);
        static int argc = 1;
        static char name[] = "dialogs_setup_tests";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override {
        application_.reset();
        home_.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new WindowTestEnvironment);

} // namespace
