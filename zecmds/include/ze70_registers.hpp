// The ZE70 register map: the one place where register bytes, value codings and the codes of the
// interpolation and output-frequency registers are defined. Shared by the library, the program and
// the electronics simulator.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace ze70 {

// A register word is the 32-bit argument of the ZE70 register calls: data in bits 0..15, register
// byte in bits 16..23. Reads carry zero data; writes the system composes set bit 7 of the byte.
constexpr int32_t registerWord(uint8_t registerByte, uint16_t data = 0) {
    return static_cast<int32_t>((uint32_t{registerByte} << 16) | data);
}
constexpr uint8_t registerByteOf(int32_t word) {
    return static_cast<uint8_t>((static_cast<uint32_t>(word) >> 16) & 0xFF);
}
constexpr uint16_t dataOf(int32_t word) {
    return static_cast<uint16_t>(static_cast<uint32_t>(word) & 0xFFFF);
}

// Bit 7 of a register byte marks a write; the low six bits are the register number shown as "Addr".
constexpr uint8_t kWriteBit = 0x80;
constexpr uint8_t registerNumber(uint8_t registerByte) {
    return registerByte & 0x3F;
}

namespace reg {
constexpr uint8_t GenReg0 = 0x00;     // general command and status; streamed as 0x00 and 0x40
constexpr uint8_t GenReg0Alt = 0x40;  // GenReg0 as the position stream lists it
constexpr uint8_t StateFreq = 0x02;   // bits 0..3 output frequency code
constexpr uint8_t InterpDepth = 0x03; // (N - 1) << 4
constexpr uint8_t IndexAngle = 0x04;
constexpr uint8_t IndexAngleFd = 0x05;
constexpr uint8_t OverSpeedAlarm = 0x06;
constexpr uint8_t LowLevelAlarm = 0x07;
constexpr uint8_t RedAlarm = 0x08;
constexpr uint8_t YellowAlarm = 0x09;
constexpr uint8_t GreenLo = 0x0A;
constexpr uint8_t GainX = 0x50;
constexpr uint8_t OffsetX = 0x51;
constexpr uint8_t GainY = 0x52;
constexpr uint8_t OffsetY = 0x53;
constexpr uint8_t Phase = 0x54;
constexpr uint8_t Version = 0x20;
constexpr uint8_t Status = 0x21;
constexpr uint8_t yAD = 0x64;
constexpr uint8_t xAD = 0x65;
constexpr uint8_t Mag = 0x66;
constexpr uint8_t MagStreamed = 0x26;
constexpr uint8_t AngleLow = 0x67;       // position bits 0..11 in bits 4..15
constexpr uint8_t AngleLowPolled = 0x27; // the same register as ReadShiftedPositionZE70 reads it
constexpr uint8_t AngleMid = 0x68;       // position bits 12..27
constexpr uint8_t AngleHigh = 0x69;      // position bits 28..29 in bits 0..1
constexpr uint8_t IntAngle = 0x6A;
constexpr uint8_t IndexWinPos = 0x2B;
constexpr uint8_t IndexWinNeg = 0x2C;
} // namespace reg

// Status register (0x21) flags.
namespace status {
constexpr uint16_t RedAlarm = 0x0004;
constexpr uint16_t YellowAlarm = 0x0008;
constexpr uint16_t AtIndex = 0x0200;
constexpr uint16_t IndexCentred = 0x0400;
constexpr uint16_t IndexCentring = 0x0800;
} // namespace status

// GenReg0 command data.
namespace command {
constexpr uint16_t ZeroCounterFirst = 0x0002;
constexpr uint16_t ZeroCounterSecond = 0x0004;
constexpr uint16_t StartIndexCentring = 0x0014;
} // namespace command

// Streamed records whose control word exceeds this, or whose high position word exceeds 3, are
// corrupt.
constexpr uint16_t kMaxStreamedControlWord = 0x37;
constexpr uint16_t kMaxStreamedHighPosition = 3;

// The three stream register lists, in record order.
constexpr std::array<uint8_t, 4> kEncoderSignalStream{reg::xAD, reg::yAD, reg::AngleLow, reg::MagStreamed};
constexpr std::array<uint8_t, 6> kSignalStrengthStream{reg::xAD,      reg::yAD,      reg::AngleHigh,
                                                       reg::AngleMid, reg::AngleLow, reg::GenReg0};
constexpr std::array<uint8_t, 4> kPositionStream{reg::AngleLow, reg::AngleHigh, reg::AngleMid,
                                                 reg::GenReg0Alt};

// The engineering display reads these, in this order.
constexpr std::array<uint8_t, 26> kEngineeringReadOrder{
    reg::GenReg0,        reg::StateFreq,     reg::InterpDepth, reg::IndexAngle,  reg::IndexAngleFd,
    reg::OverSpeedAlarm, reg::LowLevelAlarm, reg::RedAlarm,    reg::YellowAlarm, reg::GreenLo,
    reg::GainX,          reg::OffsetX,       reg::GainY,       reg::OffsetY,     reg::Phase,
    reg::Version,        reg::Status,        reg::yAD,         reg::xAD,         reg::Mag,
    reg::AngleHigh,      reg::AngleMid,      reg::AngleLow,    reg::IntAngle,    reg::IndexWinPos,
    reg::IndexWinNeg};

// An A/D sample carries a signed 12-bit reading in bits 4..15.
constexpr int decodeAD(uint16_t value) {
    return ((value >> 4) ^ 0x800) - 2048;
}
// The inverse, for producers of samples (the simulator): reading -2048..2047 in bits 4..15.
constexpr uint16_t encodeAD(int reading) {
    return static_cast<uint16_t>((static_cast<unsigned>(reading) & 0xFFF) << 4);
}

// The angle (0x67) and magnitude (0x26, 0x66) registers carry an unsigned 12-bit value in bits 4..15.
constexpr int twelveBitValue(uint16_t value) {
    return (value >> 4) & 0xFFF;
}

// The electronics' vector computation (CORDIC) reports the magnitude this many times the length of
// the A/D vector.
constexpr double kMagnitudeGain = 1.646;
// The A/D vector length a magnitude register stands for.
constexpr double vectorLengthOfMagnitude(uint16_t value) {
    return twelveBitValue(value) / kMagnitudeGain;
}

// Sign-extends the low `bits` bits of p.
constexpr int32_t signExtend(uint32_t p, unsigned bits) {
    const uint32_t sign = 1u << (bits - 1);
    const uint32_t mask = (bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1);
    p &= mask;
    return static_cast<int32_t>((p ^ sign) - sign);
}

// The 30-bit position from the angle registers 0x69 (high), 0x68 (middle) and 0x67/0x27 (low).
constexpr int32_t assemblePosition(uint16_t high, uint16_t mid, uint16_t low) {
    const uint32_t p = ((uint32_t{high} * 65536u + mid) * 4096u) + ((low >> 4) & 0xFFFu);
    return signExtend(p, 30);
}

// Identification test on the version register (0x20).
constexpr bool isZE70Family(uint16_t version) {
    return ((version >> 8) & 0x0F) == 4;
}
enum class ElectronicsType : int { ZE70c = 0, ZE70x = 1 };
constexpr ElectronicsType typeOfVersion(uint16_t version) {
    return (version & 0xFF) < 0x20 ? ElectronicsType::ZE70c : ElectronicsType::ZE70x;
}
constexpr std::string_view typeName(ElectronicsType type) {
    return type == ElectronicsType::ZE70c ? "ZE70c" : "ZE70x";
}

// Interpolation register (0x03): N in 4..4096 is stored as (N - 1) << 4.
constexpr int kMinInterpolation = 4;
constexpr int kMaxInterpolation = 4096;
constexpr int interpolationCodeOf(uint16_t registerValue) {
    return registerValue >> 4;
}
constexpr uint16_t interpolationRegisterData(int code) {
    return static_cast<uint16_t>((code & 0xFFF) << 4);
}

// Output frequency register (0x02): code in bits 0..3.
constexpr int frequencyCodeOf(uint16_t registerValue) {
    return registerValue & 0x0F;
}

// The maximum output frequency of a code, as a plain label; empty where the type has none.
constexpr std::string_view frequencyLabel(ElectronicsType type, int code) {
    constexpr std::array<std::string_view, 16> c{
        "", "7.2 MHz", "3.6 MHz", "1.8 MHz", "900 kHz", "450 kHz", "225 kHz", "",
        "", "",        "",        "",        "",        "",        "",        ""};
    constexpr std::array<std::string_view, 16> x{
        "12.5 MHz",  "6.25 MHz", "3.125 MHz", "1.8 MHz",  "900 kHz",  "450 kHz",  "225 kHz",  "12.5 MHz",
        "4.167 MHz", "12.5 MHz", "12.5 MHz",  "12.5 MHz", "12.5 MHz", "12.5 MHz", "12.5 MHz", "12.5 MHz"};
    const auto index = static_cast<std::size_t>(code & 0x0F);
    return type == ElectronicsType::ZE70c ? c[index] : x[index];
}

} // namespace ze70
