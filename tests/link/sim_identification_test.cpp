// Identification of the electronics on a port: both line speeds, the family and version tests.
#include "sim_link_fixture.h"
#include "zecmds.h"

using namespace orvex::link;

namespace orvex::test {
namespace {

using Identification = SimLink;

TEST_F(Identification, FindsZE70cAt38400WithTheFastTimeOut) {
    start(fastConfig());
    QString found;
    auto type = ze70::ElectronicsType::ZE70x; // to be overwritten
    ASSERT_TRUE(link->FindElectronics(found, type));
    EXPECT_EQ(found, QStringLiteral("ZE70c electronics found on COM7"));
    EXPECT_EQ(type, ze70::ElectronicsType::ZE70c);
    EXPECT_EQ(link->ElectronicsType(), ze70::ElectronicsType::ZE70c);
    EXPECT_EQ(link->BaudRate(), 38400);
    int32_t timeout = 0;
    int32_t baud = 0;
    ASSERT_EQ(GetPortConfig(kPort, &timeout, &baud), 0);
    EXPECT_EQ(timeout, 100);
    EXPECT_EQ(baud, 38400);
    // Interpolation 4096 is code 4095; the frequency register as the electronics hold it.
    EXPECT_EQ(link->InterpolationCode(), 4095);
    EXPECT_EQ(link->FrequencyRegister(), 1);
    ASSERT_EQ(window.interpolationShown.size(), 2u); // the read-back and once more at the end
    EXPECT_EQ(window.interpolationShown.back(), std::make_pair(4095, 1));
}

TEST_F(Identification, FindsZE70xByItsVersionRegister) {
    ze70sim::Config config = fastConfig();
    config.type = ze70::ElectronicsType::ZE70x;
    start(config);
    QString found;
    auto type = ze70::ElectronicsType::ZE70c;
    ASSERT_TRUE(link->FindElectronics(found, type));
    EXPECT_EQ(found, QStringLiteral("ZE70x electronics found on COM7"));
    EXPECT_EQ(type, ze70::ElectronicsType::ZE70x);
}

TEST_F(Identification, FallsBackTo9600WithTheSlowTimeOut) {
    ze70sim::Config config = fastConfig();
    config.baud = 9600;
    start(config);
    QString found;
    auto type = ze70::ElectronicsType::ZE70c;
    ASSERT_TRUE(link->FindElectronics(found, type));
    EXPECT_EQ(link->BaudRate(), 9600);
    int32_t timeout = 0;
    int32_t baud = 0;
    ASSERT_EQ(GetPortConfig(kPort, &timeout, &baud), 0);
    EXPECT_EQ(timeout, 200);
    EXPECT_EQ(baud, 9600);
}

struct Rejection {
    const char* name;
    uint16_t versionRegister;
    uint16_t controllerVersion;
    bool versionRegisterRead; // read only once the controller was accepted
};

class Rejected : public SimLink, public ::testing::WithParamInterface<Rejection> {};

TEST_P(Rejected, AtBothSpeedsAndThePortStaysOpen) {
    ze70sim::Config config = fastConfig();
    config.versionRegister = GetParam().versionRegister;
    config.controllerVersion = GetParam().controllerVersion;
    start(config);
    QString found;
    auto type = ze70::ElectronicsType::ZE70c;
    EXPECT_FALSE(link->FindElectronics(found, type));
    EXPECT_TRUE(link->PortOpen());
    EXPECT_EQ(link->BaudRate(), 9600); // unchanged default
    EXPECT_TRUE(found.isEmpty());
    // Both speeds were tried: the simulator saw requests at 38400 and ignored those at 9600.
    EXPECT_GT(sim->counters().framesReceived, 0u);
    EXPECT_GT(sim->counters().wrongSpeedBytes, 0u);
    // What answered is kept, so the search can say why it was refused.
    ASSERT_TRUE(link->Unsupported().has_value());
    EXPECT_EQ(link->Unsupported()->controllerVersion, GetParam().controllerVersion);
    if (GetParam().versionRegisterRead) {
        EXPECT_EQ(link->Unsupported()->versionRegister, GetParam().versionRegister);
    } else {
        EXPECT_FALSE(link->Unsupported()->versionRegister.has_value());
    }
    // A later search that finds the electronics forgets the refusal.
    sim->setVersionRegister(0x0415);
    sim->setControllerVersion(0x0210);
    EXPECT_TRUE(link->FindElectronics(found, type));
    EXPECT_FALSE(link->Unsupported().has_value());
}

INSTANTIATE_TEST_SUITE_P(FamilyAndVersion, Rejected,
                         ::testing::Values(Rejection{"OtherFamily", 0x0521, 0x0210, true},
                                           Rejection{"OldController", 0x0415, 0x01FF, false}),
                         [](const auto& rejection) { return std::string(rejection.param.name); });

TEST_F(Identification, SilentElectronicsAreNotFound) {
    ze70sim::Config config = fastConfig();
    config.faults.silentAfterFrames = 0;
    start(config);
    QString found;
    auto type = ze70::ElectronicsType::ZE70c;
    EXPECT_FALSE(link->FindElectronics(found, type));
    EXPECT_TRUE(link->PortOpen());
    EXPECT_FALSE(link->Unsupported().has_value()) << "nothing answered";
    EXPECT_FALSE(link->SpoiltRepliesAt().has_value()) << "nothing answered";
}

// A line that spoils half the bytes: syncs get through now and then, whole replies hardly ever. The
// electronics are there, so the search must not say that nothing answered; once the line is clean
// they are found and the spoilt line is forgotten.
TEST_F(Identification, ElectronicsBehindASpoilingLineAreToldApartFromSilence) {
    ze70sim::Config config = fastConfig();
    config.faults.corruptProbability = 0.5;
    config.seed = 3;
    start(config);
    QString found;
    auto type = ze70::ElectronicsType::ZE70c;
    EXPECT_FALSE(link->FindElectronics(found, type));
    EXPECT_EQ(link->SpoiltRepliesAt(), 38400);
    EXPECT_FALSE(link->Unsupported().has_value());
    EXPECT_GT(sim->counters().corruptedBytes, 0u);

    sim->setCorruptProbability(0.0);
    ASSERT_TRUE(link->FindElectronics(found, type));
    EXPECT_FALSE(link->SpoiltRepliesAt().has_value());
}

TEST_F(Identification, AMissingPortIsNotFoundAndStaysClosed) {
    link = std::make_unique<ElectronicsLink>(kPort + 1, window.side());
    QString found;
    auto type = ze70::ElectronicsType::ZE70c;
    EXPECT_FALSE(link->FindElectronics(found, type));
    EXPECT_FALSE(link->PortOpen());
}

} // namespace
} // namespace orvex::test
