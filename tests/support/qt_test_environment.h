// The one Qt application object of a test program: offscreen unless a platform is chosen, with a
// temporary folder as XDG_CONFIG_HOME and XDG_RUNTIME_DIR, so no test reaches the user's settings or
// port map. `afterStart` runs once the application exists, with the configuration folder.
#pragma once

#include "support/config_home.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace orvex::test {

template <typename Application>
class QtTestEnvironment : public ::testing::Environment {
public:
    using AfterStart = std::function<void(const QString& configHome)>;

    explicit QtTestEnvironment(AfterStart afterStart = {}) : afterStart_(std::move(afterStart)) {}

    void SetUp() override {
        config_ = std::make_unique<ConfigHome>(false);
        qputenv("XDG_RUNTIME_DIR", config_->path().c_str());
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        application_ = std::make_unique<Application>(argc_, argv_);
        if (afterStart_) {
            afterStart_(QString::fromStdString(config_->path().string()));
        }
    }

    void TearDown() override {
        application_.reset();
        config_.reset();
    }

private:
    AfterStart afterStart_;
    int argc_ = 1;
    char name_[16] = "orvex_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<ConfigHome> config_;
    std::unique_ptr<Application> application_;
};

// Registers the environment for the whole test program.
template <typename Application>
::testing::Environment*
addQtTestEnvironment(typename QtTestEnvironment<Application>::AfterStart afterStart = {}) {
    return ::testing::AddGlobalTestEnvironment(new QtTestEnvironment<Application>(std::move(afterStart)));
}

} // namespace orvex::test
