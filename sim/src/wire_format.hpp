// Bytes of the ZE70 line protocol as the electronics see them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ze70sim::wire {

constexpr uint8_t FrameStart = 0x80;
constexpr uint8_t ReplyStart = 0x90;
constexpr uint8_t Acknowledge = 0x90;
constexpr uint8_t StopByte = 0xA5;
constexpr uint8_t RecordMark = 0xFF;

// Request frame: 80 | command | N | N | payload | checksum (low, high).
constexpr std::size_t kFrameOverhead = 6;
// Streaming start frame: 80 | command | n six times | list | checksum.
constexpr std::size_t kStreamHeader = 8;
constexpr std::size_t kStreamOverhead = 10;

namespace cmd {
constexpr uint8_t Write = 0x50;
constexpr uint8_t Read = 0x51;
constexpr uint8_t ControllerVersion = 0x60;
constexpr uint8_t PowerOnTime = 0x62;
constexpr uint8_t PowerOnCycles = 0x63;
constexpr uint8_t SoftwareReset = 0x64;
constexpr uint8_t EncoderSignal = 0x65; // point mode, and the streaming start of the ZE70 family
constexpr uint8_t ControllerVersionM = 0x80;
constexpr uint8_t ControllerChecksumM = 0x81;
constexpr uint8_t PowerOnTimeM = 0x82;
constexpr uint8_t PowerOnCyclesM = 0x83;
constexpr uint8_t SoftwareResetM = 0x84;
constexpr uint8_t EpotWrite = 0x90;
constexpr uint8_t EpotRead = 0x91;
constexpr uint8_t EpotFlash = 0x92;
constexpr uint8_t ZqbWrite = 0xA3;
constexpr uint8_t ZqbRead = 0xA4;
constexpr uint8_t ZqbStream = 0xA8;
} // namespace cmd

// The 16-bit wrapping sum of the bytes.
uint16_t checksum16(std::span<const uint8_t> bytes);

// A data reply: 90, the command, C twice, the data bytes, the checksum.
std::vector<uint8_t> dataReply(uint8_t command, std::span<const uint8_t> data);

// The low `count` bytes of value, low byte first (zeros beyond four bytes).
std::vector<uint8_t> littleEndian(uint32_t value, std::size_t count);

// A streamed record: FF FF, then each value low byte first.
std::vector<uint8_t> record(std::span<const uint16_t> values);

} // namespace ze70sim::wire
