// The one QApplication of the command tests: offscreen, the C number format, the program's fonts,
// and a configuration folder of its own whose port map holds no ports (each end-to-end test makes
// a fresh one with the simulator's port in it).
#include "main/form_fonts.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>
#include <memory>

namespace {

class CommandsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        runtime_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(runtime_->isValid());
        qputenv("XDG_RUNTIME_DIR", runtime_->path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", runtime_->path().toLocal8Bit());
        ASSERT_TRUE(QDir().mkpath(runtime_->path() + QStringLiteral("/orvex/ports")));
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        application_ = std::make_unique<QApplication>(argc_, argv_);
        QApplication::setApplicationName(QStringLiteral("Orvex Software for Z4700"));
        QApplication::setStyle(QStringLiteral("Fusion"));
        QLocale::setDefault(QLocale::c());
        std::setlocale(LC_NUMERIC, "C");
        orvex::installArialSubstitution();
    }

    void TearDown() override {
        application_.reset();
        runtime_.reset();
    }

private:
    int argc_ = 1;
    char name_[16] = "commands_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QTemporaryDir> runtime_;
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new CommandsEnvironment);

} // namespace
