// The engineering read-all thread against the simulator.
#include "sim_link_fixture.h"
#include "ze70_registers.hpp"

namespace orvex::test {
namespace {

using ReadAll = SimLink;

TEST_F(ReadAll, PassesShowEveryRegisterInHexadecimal) {
    startIdentified(fastConfig());
    link->StartReadAll();
    ASSERT_TRUE(runUntil([&] { return window.passes.size() >= 2 || !link->IsAcquiring(); }));
    stopAndWait();
    ASSERT_GE(window.passes.size(), 2u);
    const QStringList& texts = window.passes.back();
    ASSERT_EQ(texts.size(), 30);
    EXPECT_EQ(texts[2], QStringLiteral("FFF0"));      // interpolation 4096
    EXPECT_EQ(texts[15], QStringLiteral("0415"));     // version
    EXPECT_EQ(texts[26], QStringLiteral("00000210")); // controller version
    EXPECT_EQ(texts[27], QStringLiteral("000004D2")); // 1234 hours
    EXPECT_EQ(texts[28], QStringLiteral("00000038")); // 56 cycles
    const auto expected = static_cast<uint32_t>(sim->positionCounts());
    EXPECT_EQ(texts[29], QStringLiteral("%1").arg(expected, 8, 16, QLatin1Char('0')).toUpper());
    EXPECT_EQ(window.communicationErrors, 0);
}

TEST_F(ReadAll, TwoFailuresInARowEndItWithOneErrorReport) {
    startIdentified(fastConfig());
    window.onSample = [&] { sim->setSilent(true); };
    link->StartReadAll();
    ASSERT_TRUE(runUntil([&] { return !link->IsAcquiring(); }));
    EXPECT_EQ(window.passes.size(), 1u);
    EXPECT_EQ(window.communicationErrors, 1);
}

} // namespace
} // namespace orvex::test
