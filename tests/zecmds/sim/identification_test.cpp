// Identification as the program performs it, at both line speeds, the version register's family and
// type test, and the controller information reads.
#include "sim_link_fixture.hpp"
#include "ze70_registers.hpp"

#include <thread>

namespace zecmds_sim_test {
namespace {

// Holds the registers as read. Interpolation and frequency are decoded by the tests with the ze70
// helpers, so a wrong bit can be told from a wrong decoding.
struct Identity {
    // Signed and wider than the registers, because ReadMSPVersion returns a negative number on
    // failure.
    int32_t controllerVersion = 0;
    uint16_t version = 0;
    uint16_t interpolationRegister = 0;
    uint16_t frequencyRegister = 0;
};

// One attempt at one rate: line settings, stop any stream, sync, controller version, version
// register with the family test, then interpolation and frequency.
std::optional<Identity> identifyAt(int32_t port, int32_t baud, int32_t timeoutMs) {
    if (ConfigPort(port, timeoutMs, baud) != 0) {
        return std::nullopt;
    }
    // The result is ignored, as there may be no stream to stop. The pause lets the last stream
    // bytes arrive, and only then is the buffer cleared; cleared earlier, those bytes could be
    // taken for the answer to the sync.
    EndAsync(port, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ClearRxBuffer(port);
    Identity id;
    if (DoSynchronize(port) != 1) {
        return std::nullopt;
    }
    id.controllerVersion = ReadMSPVersion(port);
    // The sign has to be tested first: -1 & 0xFF00 is 0xFF00, which would pass as a high version.
    // The mask compares the upper byte only, so 0x0234 counts as 0x0200 and is accepted.
    if (id.controllerVersion < 0 || (id.controllerVersion & 0xFF00) < 0x0200) {
        return std::nullopt;
    }
    // The order matters: || stops at the first failure, so the family is judged only on a version
    // that was really read.
    if (DoSynchronize(port) != 1 ||
        ReadRegisterZE70(port, ze70::registerWord(ze70::reg::Version), &id.version) != 0 ||
        !ze70::isZE70Family(id.version)) {
        return std::nullopt;
    }
    // Each register read gets its own sync. A failure here rejects the whole attempt, so a caller
    // never receives a partly filled Identity.
    if (DoSynchronize(port) != 1 ||
        ReadRegisterZE70(port, ze70::registerWord(ze70::reg::InterpDepth), &id.interpolationRegister) != 0 ||
        DoSynchronize(port) != 1 ||
        ReadRegisterZE70(port, ze70::registerWord(ze70::reg::StateFreq), &id.frequencyRegister) != 0) {
        return std::nullopt;
    }
    return id;
}

// The tests set the simulator's identity in the configuration, then compare what identifyAt reads
// over the line with it.
class IdentificationTest : public SimLinkTest {};

TEST_F(IdentificationTest, AnswersAt38400WithTheConfiguredValues) {
    auto config = unpacedConfig();
    config.type = ze70::ElectronicsType::ZE70x;
    config.interpolation = 1024;
    config.frequencyRegister = 0x0013; // bit 4 is read back but not part of the code
    config.controllerVersion = 0x0231;
    ASSERT_NO_FATAL_FAILURE(startAndOpen(config));

    const auto id = identifyAt(kPort, 38400, 100);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->controllerVersion, 0x0231);
    EXPECT_EQ(id->version, 0x0421);
    EXPECT_EQ(ze70::typeOfVersion(id->version), ze70::ElectronicsType::ZE70x);
    // The register holds the interpolation less one, so 1024 is read as code 1023.
    EXPECT_EQ(ze70::interpolationCodeOf(id->interpolationRegister) + 1, 1024);
    // 0x0013 without bit 4 is 3.
    EXPECT_EQ(ze70::frequencyCodeOf(id->frequencyRegister), 3);
    EXPECT_EQ(portConfig(), std::make_pair(100, 38400));
    // portConfig() is the library's view of the rate and clientBaud() the simulator's. Both are
    // compared, so a rate that was noted but not applied would show.
    EXPECT_EQ(sim_->clientBaud(), 38400);
}

TEST_F(IdentificationTest, ElectronicsAt9600OnlyAreFoundAtTheSecondRate) {
    auto config = unpacedConfig();
    config.baud = 9600;
    ASSERT_NO_FATAL_FAILURE(startAndOpen(config));

    std::optional<Identity> at38400;
    const auto failedTook = elapsedOf([&] { at38400 = identifyAt(kPort, 38400, 100); });
    EXPECT_FALSE(at38400.has_value());
    EXPECT_LT(failedTook, kHangBound);
    // Bytes did arrive, but at the wrong speed, and none was answered. This separates a wrong rate
    // from a line on which nothing was sent.
    EXPECT_GT(sim_->counters().wrongSpeedBytes, 0u);
    EXPECT_EQ(sim_->counters().replies, 0u);
    // The failed synchronisation restores the rate's own time-out.
    EXPECT_EQ(portConfig(), std::make_pair(100, 38400));

    // The second attempt uses the port as the first one left it, without reopening, so identifyAt
    // must set everything it needs itself.
    const auto at9600 = identifyAt(kPort, 9600, 200);
    ASSERT_TRUE(at9600.has_value());
    EXPECT_EQ(at9600->version, 0x0415);
    EXPECT_EQ(ze70::typeOfVersion(at9600->version), ze70::ElectronicsType::ZE70c);
    EXPECT_EQ(ze70::interpolationCodeOf(at9600->interpolationRegister) + 1, 4096);
    EXPECT_EQ(portConfig(), std::make_pair(200, 9600));
    EXPECT_EQ(sim_->clientBaud(), 9600);
}

// type is compared only when accepted is true; in the refused case it has no effect.
struct VersionCase {
    uint16_t version;
    bool accepted;
    ze70::ElectronicsType type;
};

class VersionRegisterTest : public SimLinkTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionRegisterTest, FamilyAndTypeFollowTheVersionRegister) {
    const VersionCase c = GetParam();
    auto config = unpacedConfig();
    config.versionRegister = c.version;
    ASSERT_NO_FATAL_FAILURE(startAndOpen(config));

    const auto read = readRegister(ze70::reg::Version);
    ASSERT_TRUE(read.has_value());
    // A foreign version is still read correctly, so its refusal below comes from the family test
    // and not from a failed read.
    EXPECT_EQ(*read, c.version);
    EXPECT_EQ(ze70::isZE70Family(*read), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(ze70::typeOfVersion(*read), c.type);
    }
    // Another family is found at neither rate.
    EXPECT_EQ(identifyAt(kPort, 38400, 100).has_value(), c.accepted);
}

// The upper byte decides the family: 04 is accepted, 05 is not. The lower byte decides the type,
// and 0x041F and 0x0420 lie on either side of the change from ZE70c to ZE70x.
INSTANTIATE_TEST_SUITE_P(Versions, VersionRegisterTest,
                         ::testing::Values(VersionCase{0x0415, true, ze70::ElectronicsType::ZE70c},
                                           VersionCase{0x0421, true, ze70::ElectronicsType::ZE70x},
                                           VersionCase{0x0521, false, ze70::ElectronicsType::ZE70x},
                                           VersionCase{0x041F, true, ze70::ElectronicsType::ZE70c},
                                           VersionCase{0x0420, true, ze70::ElectronicsType::ZE70x}));

TEST_F(IdentificationTest, ControllerVersionBelow0200IsNotAccepted) {
    auto config = unpacedConfig();
    // The highest version that must be refused: its upper byte is 01, whatever the lower byte
    // holds.
    config.controllerVersion = 0x01FF;
    ASSERT_NO_FATAL_FAILURE(startAndOpen(config));
    EXPECT_FALSE(identifyAt(kPort, 38400, 100).has_value());
    EXPECT_FALSE(identifyAt(kPort, 9600, 200).has_value());
}

// read is a plain function pointer, so the table can hold only calls that take nothing but the
// port. expected is wider than the result, so a result that turned negative cannot match a
// positive entry.
struct InformationCase {
    const char* name;
    int32_t (*read)(int32_t port);
    int64_t expected;
};

TEST_F(IdentificationTest, ControllerInformationReadsBothForms) {
    auto config = unpacedConfig();
    config.controllerVersion = 0x0234;
    config.firmwareChecksum = 0xBEEF;
    // Cut to 16 bits, 70000 would come back as 4464.
    config.powerOnHours = 70000; // needs more than 16 bits
    // Four different bytes, so any two that were swapped would change the number.
    config.powerOnCycles = 0x01020304;
    // The test does not advance this clock, so the hours stay at 70000 through all the reads.
    ManualModelClock clock; // the hours count on with model time
    config.modelClock = clock.function();
    ASSERT_NO_FATAL_FAILURE(startAndOpen(config));

    const std::vector<InformationCase> cases{
        {"ReadMSPVersion", &ReadMSPVersion, 0x0234},
        {"ReadPowerOnTime", &ReadPowerOnTime, 70000},
        {"ReadPowerOnCycles", &ReadPowerOnCycles, 0x01020304},
        {"ReadMSPVersion_M", &ReadMSPVersion_M, 0x0234},
        {"ReadMSPChecksum_M", &ReadMSPChecksum_M, 0xBEEF},
        {"ReadPowerOnTime_M", &ReadPowerOnTime_M, 70000},
        {"ReadPowerOnCycles_M", &ReadPowerOnCycles_M, 0x01020304},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(resync()) << c.name;
        EXPECT_EQ(c.read(kPort), c.expected) << c.name;
    }
}

TEST_F(IdentificationTest, CountWithBit31SetComesBackNegative) {
    auto config = unpacedConfig();
    config.powerOnCycles = 0x80000005u;
    ASSERT_NO_FATAL_FAILURE(startAndOpen(config));
    ASSERT_TRUE(resync());
    // Cannot be told from a failure; the program reports the information read as failed.
    const int32_t cycles = ReadPowerOnCycles(kPort);
    // As a signed number the count is -2147483643. The cast below shows that no bit is lost, only
    // the meaning of the sign.
    EXPECT_LT(cycles, 0);
    EXPECT_EQ(static_cast<uint32_t>(cycles), 0x80000005u);
}

} // namespace
} // namespace zecmds_sim_test
