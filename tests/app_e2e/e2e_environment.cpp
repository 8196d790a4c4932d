// The one QApplication of the end-to-end tests: offscreen, the C number format, the program's fonts.
// Each test gives itself a fresh configuration folder (program_fixture.cpp).
#include "main/form_fonts.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>
#include <memory>

namespace {

class E2eEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        runtime_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(runtime_->isValid());
        qputenv("XDG_RUNTIME_DIR", runtime_->path().toLocal8Bit());
        // No test may ever reach the real configuration folder or its port map.
        qputenv("XDG_CONFIG_HOME", runtime_->path().toLocal8Bit());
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
    char name_[16] = "app_e2e_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QTemporaryDir> runtime_;
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new E2eEnvironment);

} // namespace
