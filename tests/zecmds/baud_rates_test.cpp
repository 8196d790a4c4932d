// The line speeds the terminal interface offers.
#include "os/baud_rates.hpp"

#include <gtest/gtest.h>

namespace {

// Each speed goes to its terminal code and back, so two speeds sharing a code would fail. Zero, an
// uncommon speed and the largest 32-bit value must give no code, not a near one.
TEST(BaudRates, StandardSpeedsOnly) {
    for (const uint32_t rate : {9600u, 19200u, 38400u, 57600u, 115200u}) {
        const auto code = zecmds::os::speedCodeOf(rate);
        ASSERT_TRUE(code.has_value()) << rate;
        EXPECT_EQ(zecmds::os::baudRateOf(*code), rate);
    }
    EXPECT_FALSE(zecmds::os::speedCodeOf(0).has_value());
    EXPECT_FALSE(zecmds::os::speedCodeOf(12345).has_value());
    EXPECT_FALSE(zecmds::os::speedCodeOf(0xFFFFFFFF).has_value());
}

} // namespace
