// Every test of this program runs with a temporary XDG_CONFIG_HOME (so the port map is the
// simulator's and no real device is touched) and with the application object in place.
#include "event_loop.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

class LinkTestEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        home_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(home_->isValid());
        ::setenv("XDG_CONFIG_HOME", home_->path().toLocal8Bit().constData(), 1);
        orvex::test::ensureApplication();
    }
    void TearDown() override { home_.reset(); }

private:
    std::unique_ptr<QTemporaryDir> home_;
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new LinkTestEnvironment);

} // namespace
