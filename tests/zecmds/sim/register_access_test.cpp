// Register writes read back through the electronics, the combined sync-then-register calls of each
// family, the EPOT commands and the older family's fixed-address reads and writes.
#include "sim_link_fixture.hpp"
#include "ze70_registers.hpp"

#include <thread>

namespace zecmds_sim_test {
namespace {

class RegisterAccessTest : public SimLinkTest {
protected:
    void SetUp() override { startAndOpen(unpacedConfig()); }
};

TEST_F(RegisterAccessTest, InterpolationWriteReadsBack) {
    // Interpolation 1024: code 1023, register byte 0x83 with data 1023 × 16.
    ASSERT_TRUE(writeRegister(0x83, ze70::interpolationRegisterData(1023)));
    const auto write = sim_->lastWrite();
    ASSERT_TRUE(write.has_value());
    EXPECT_EQ(write->registerByte, 0x83);
    EXPECT_EQ(write->data, 0x3FF0);

    const auto value = readRegister(ze70::reg::InterpDepth);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, 0x3FF0);
    EXPECT_EQ(ze70::interpolationCodeOf(*value) + 1, 1024);
}

struct WriteCase {
    uint8_t registerByte; // as written
    uint16_t data;
    uint8_t readByte;
    uint16_t readBack;
};

TEST_F(RegisterAccessTest, WritesReadBackAsTheElectronicsStoreThem) {
    const std::vector<WriteCase> cases{
        {0x83, 0xFFF0, 0x03, 0xFFF0}, // interpolation 4096
        {0x83, 0x0030, 0x03, 0x0030}, // interpolation 4
        {0x83, 0x123F, 0x03, 0x1230}, // bits 0..3 are not kept
        {0x82, 0x0005, 0x02, 0x0005}, // frequency code
        {0x84, 0xA5C3, 0x04, 0xA5C3}, // engineering register, as written
        {0x90, 0x0102, 0x50, 0x0102}, // gain X is register 0x10, read as 0x50
        {0xA0, 0x0999, 0x20, 0x0415}, // the version register is read-only
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(writeRegister(c.registerByte, c.data)) << int{c.registerByte};
        EXPECT_EQ(readRegister(c.readByte), c.readBack) << int{c.registerByte};
    }
}

TEST_F(RegisterAccessTest, ReadOfAnOutOfRangeRegisterIsStillAFramedReply) {
    // Every register byte answers with a checked two-byte reply; none desynchronises the line.
    for (unsigned b = 0; b < 0x80; b += 0x0B) {
        EXPECT_TRUE(readRegister(static_cast<uint8_t>(b)).has_value()) << b;
    }
    EXPECT_EQ(sim_->counters().badFrames, 0u);
}

struct FamilyCase {
    int32_t family;
    int32_t writeWord;
    int32_t readWord;
    uint16_t readBack;
    uint8_t command; // as the electronics received the write
};

TEST_F(RegisterAccessTest, SyncAndWriteThenSyncAndReadPerFamily) {
    const std::vector<FamilyCase> cases{
        // Older family: WriteRegister sends the register in the high byte and the value in the low
        // one; the index angle (register 0x04) reads back at address word 0x5100.
        {0, 0x0405, 0x5100, 0x0005, 0x50},
        {1, ze70::registerWord(0x83, 0x0FF0), ze70::registerWord(0x03), 0x0FF0, 0x50},
        {2, ze70::registerWord(0x84, 0x1234), ze70::registerWord(0x04), 0x1234, 0xA3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SyncAndWrite(kPort, c.family, c.writeWord), 1) << c.family;
        const auto write = sim_->lastWrite();
        ASSERT_TRUE(write.has_value());
        EXPECT_EQ(write->command, c.command) << c.family;
        uint16_t value = 0;
        EXPECT_EQ(SyncAndRead(kPort, c.family, c.readWord, &value), 1) << c.family;
        EXPECT_EQ(value, c.readBack) << c.family;
    }
}

TEST_F(RegisterAccessTest, UnknownFamilySendsNothing) {
    ASSERT_TRUE(resync());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto before = sim_->counters().bytesReceived;
    uint16_t value = 0x5555;
    EXPECT_EQ(SyncAndWrite(kPort, 3, ze70::registerWord(0x83, 0x0010)), 0);
    EXPECT_EQ(SyncAndRead(kPort, 3, ze70::registerWord(0x03), &value), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(sim_->counters().bytesReceived, before);
    EXPECT_EQ(value, 0x5555);
}

TEST_F(RegisterAccessTest, EpotWriteReadAndFlash) {
    uint8_t a = 0;
    uint8_t b = 0;
    uint8_t c = 0;
    uint8_t d = 0;
    ASSERT_TRUE(resync());
    ASSERT_EQ(WriteEpotValues(kPort, 0x1234), 0);
    ASSERT_TRUE(resync());
    ASSERT_EQ(ReadEpotValues(kPort, &a, &b, &c, &d), 0);
    // The written value in reply bytes 4..5, the flashed one (still the power-on 0x0080) in 6..7.
    EXPECT_EQ(a, 0x12);
    EXPECT_EQ(b, 0x34);
    EXPECT_EQ(c, 0x00);
    EXPECT_EQ(d, 0x80);

    ASSERT_TRUE(resync());
    ASSERT_EQ(FlashEpot(kPort), 0);
    ASSERT_TRUE(resync());
    ASSERT_EQ(ReadEpotValues(kPort, &a, &b, &c, &d), 0);
    EXPECT_EQ(c, 0x12);
    EXPECT_EQ(d, 0x34);
}

struct OlderReadCase {
    const char* name;
    int32_t (*read)(int32_t port);
    uint8_t sameAsRegister; // the ZE70 register holding the same value
};

TEST_F(RegisterAccessTest, OlderFamilyFixedAddressReadsMatchTheRegisters) {
    ASSERT_TRUE(writeRegister(0x84, 0x0123)); // index angle
    ASSERT_TRUE(writeRegister(0x90, 0x0210)); // gain X
    ASSERT_TRUE(writeRegister(0x91, 0x0311)); // offset X
    ASSERT_TRUE(writeRegister(0x92, 0x0412)); // gain Y
    ASSERT_TRUE(writeRegister(0x93, 0x0513)); // offset Y
    ASSERT_TRUE(writeRegister(0x94, 0x0614)); // phase
    ASSERT_TRUE(writeRegister(0x82, 0x0004)); // frequency
    const std::vector<OlderReadCase> cases{
        {"ReadVersion", &ReadVersion, 0x20},
        {"ReadStateFreqReg", &ReadStateFreqReg, 0x02},
        {"ReadIndexAngle", &ReadIndexAngle, 0x04},
        {"ReadGainX", &ReadGainX, 0x50},
        {"ReadOffsetX", &ReadOffsetX, 0x51},
        {"ReadGainY", &ReadGainY, 0x52},
        {"ReadOffsetY", &ReadOffsetY, 0x53},
        {"ReadPhase", &ReadPhase, 0x54},
        {"ReadPositiveIndexWindow", &ReadPositiveIndexWindow, 0x2B},
        {"ReadNegativeIndexWindow", &ReadNegativeIndexWindow, 0x2C},
        {"ReadStatus", &ReadStatus, 0x21},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(resync()) << c.name;
        const int32_t value = c.read(kPort);
        EXPECT_EQ(value, sim_->registerValue(c.sameAsRegister)) << c.name;
    }
    // The older map gives the interpolation as the plain code.
    ASSERT_TRUE(resync());
    EXPECT_EQ(ReadInterpDepth(kPort), 4095);
}

TEST_F(RegisterAccessTest, OlderFamilySignalReadsAreFramedSamples) {
    for (int32_t (*read)(int32_t) : {&ReadyAD, &ReadxAD, &ReadVectorMag, &ReadAngle}) {
        ASSERT_TRUE(resync());
        const int32_t value = read(kPort);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 0xFFFF);
        EXPECT_EQ(value & 0x000F, 0); // readings live in bits 4..15
    }
}

struct OlderWriteCase {
    const char* name;
    int32_t (*write)(int32_t port, int32_t value);
    int32_t value;
    uint8_t registerByte;
    uint16_t stored;
};

TEST_F(RegisterAccessTest, OlderFamilyWritesReachTheirRegisters) {
    const std::vector<OlderWriteCase> cases{
        {"WriteInterpReg", &WriteInterpReg, 0x01FF, 0x03, ze70::interpolationRegisterData(0x01FF)},
        {"WriteIndexAngleReg", &WriteIndexAngleReg, 0x0345, 0x04, 0x0345},
        {"WriteStateFreqReg", &WriteStateFreqReg, 0x06, 0x02, 0x0006},
        {"WriteGenReg", &WriteGenReg, 0x0014, 0x00, 0x0014},
        {"WriteRegister", &WriteRegister, 0x0977, 0x09, 0x0077},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(resync()) << c.name;
        EXPECT_EQ(c.write(kPort, c.value), 0) << c.name;
        EXPECT_EQ(readRegister(c.registerByte), c.stored) << c.name;
    }
}

} // namespace
} // namespace zecmds_sim_test
