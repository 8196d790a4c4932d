// Every test of this program runs with a temporary XDG_CONFIG_HOME (so the port map is the
// simulator's and no real device is touched) and with the application object in place.
#include "event_loop.h"
#include "support/config_home.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class LinkTestEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        home_ = std::make_unique<orvex::test::ConfigHome>(false);
        orvex::test::ensureApplication();
    }
    void TearDown() override { home_.reset(); }

private:
    std::unique_ptr<orvex::test::ConfigHome> home_;
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new LinkTestEnvironment);

} // namespace
