// The fixed bytes and sizes of the wire protocol.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zecmds {

constexpr uint8_t FrameStart = 0x80; // first byte of a request; alone, the sync byte
constexpr uint8_t ReplyStart = 0x90; // first byte of a data reply; alone, the acknowledge
constexpr uint8_t StopByte = 0xA5;   // the stop sequence of a stream
constexpr uint8_t RecordMark = 0xFF; // two of them start a streamed record

// A data reply is read into a record of this size: at most 10 data bytes.
constexpr std::size_t kReplyRecordSize = 16;
constexpr std::size_t kReplyOverhead = 6; // start byte, three unexamined bytes, checksum
constexpr std::size_t kMaxReplyData = kReplyRecordSize - kReplyOverhead;

// A stream lists at most this many registers; its start frame is the longest request.
constexpr std::size_t kMaxStreamRegisters = 72;
constexpr std::size_t kStreamStartOverhead = 10;
constexpr std::size_t kMaxFrameSize = kMaxStreamRegisters + kStreamStartOverhead;

// Command codes.
namespace command {
constexpr uint8_t RegisterWrite = 0x50;
constexpr uint8_t RegisterRead = 0x51;
constexpr uint8_t MspVersion = 0x60;
constexpr uint8_t PowerOnTime = 0x62;
constexpr uint8_t PowerOnCycles = 0x63;
constexpr uint8_t SoftwareReset = 0x64;
constexpr uint8_t BeginStream = 0x65; // also begins the older point mode
constexpr uint8_t MspVersionM = 0x80;
constexpr uint8_t MspChecksumM = 0x81;
constexpr uint8_t PowerOnTimeM = 0x82;
constexpr uint8_t PowerOnCyclesM = 0x83;
constexpr uint8_t SoftwareResetM = 0x84;
constexpr uint8_t EpotWrite = 0x90;
constexpr uint8_t EpotRead = 0x91;
constexpr uint8_t EpotFlash = 0x92;
constexpr uint8_t ZqbRegisterWrite = 0xA3;
constexpr uint8_t ZqbRegisterRead = 0xA4;
constexpr uint8_t ZqbBeginStream = 0xA8;
} // namespace command

} // namespace zecmds
