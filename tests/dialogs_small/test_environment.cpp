// Every test runs offscreen with a temporary XDG_CONFIG_HOME and the application object in place.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

class DialogTestEnvironment final : public ::testing::Environment {
public:
    // The variables are set before the application is built, because QApplication chooses its
    // platform plugin on construction.
    void SetUp() override {
        home_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(home_->isValid());
        ::setenv("XDG_CONFIG_HOME", home_->path().toLocal8Bit().constData(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // QApplication keeps referring to argc and argv for as long as it lives, so they are
        // static and not locals.
        static int argc = 1;
        static char name[] = "dialogs_small_tests";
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

// Registered during static initialisation, before the tests run; gtest takes ownership of the
// object.
[[maybe_unused]] const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new DialogTestEnvironment);

} // namespace
