/*
 * Runs missingDisplayMessage against a map instead of the real environment: an empty result means
 * a display can be had, a filled one carries the advice to print.
 */
#include "main/display_check.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

using namespace orvex::main;

namespace orvex {
namespace {

// The lookup answers as getenv does: null for an absent name, otherwise a pointer into the map,
// which outlives the call.
std::optional<std::string> messageFor(const std::map<std::string, std::string>& environment) {
    return missingDisplayMessage([&environment](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    });
}

TEST(DisplayCheck, AnyDisplayOrChosenPlatformIsEnough) {
    EXPECT_FALSE(messageFor({{"DISPLAY", ":0"}}));
    EXPECT_FALSE(messageFor({{"WAYLAND_DISPLAY", "wayland-0"}}));
    EXPECT_FALSE(messageFor({{"QT_QPA_PLATFORM", "offscreen"}}));
}

TEST(DisplayCheck, NoDisplayExplainsHowToGetOne) {
    // Unset and set-but-empty variables must both count as no display.
    for (const auto& environment :
         {std::map<std::string, std::string>{},
          std::map<std::string, std::string>{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}}) {
        const auto message = messageFor(environment);
        ASSERT_TRUE(message);
        EXPECT_NE(message->find("DISPLAY"), std::string::npos);
        EXPECT_NE(message->find("xvfb-run"), std::string::npos);
        EXPECT_NE(message->find("QT_QPA_PLATFORM=offscreen"), std::string::npos);
    }
}

} // namespace
} // namespace orvex
