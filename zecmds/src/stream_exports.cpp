// Streaming and the older point mode: start frames, record reads and stop sequences.
#include "exchange.hpp"
#include "line_io.hpp"
#include "protocol_bytes.hpp"
#include "record_start_search.hpp"
#include "record_values.hpp"
#include "requests.hpp"
#include "zecmds.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

constexpr int64_t kMinStopBytes = 5;
// Also the size of the buffer in writeStopBytes, so no caller may ask for more.
constexpr int64_t kMaxStopBytes = 200;
constexpr std::size_t kPointModeStopBytes = 13;
constexpr std::size_t kPointValues = 4;

bool isStreamLength(int32_t n) {
    return n >= 1 && static_cast<std::size_t>(n) <= zecmds::kMaxStreamRegisters;
}

// Bad arguments give -2 before anything is sent, the code also used for a request that could not
// be written.
int32_t beginStream(int32_t port, uint8_t commandCode, int32_t n, const uint8_t* registers) {
    if (!isStreamLength(n) || registers == nullptr) {
        return -2;
    }
    const auto frame =
        zecmds::buildStreamStart(commandCode, std::span{registers, static_cast<std::size_t>(n)});
    return zecmds::writeExchange(port, frame);
}

// Reads single bytes until two FF bytes in a row; false on a time-out or a failed read.
bool findRecordStart(int32_t port) {
    zecmds::RecordStartSearch search;
    // A time-out arrives as an empty byte and is left to the search, which also gives up after
    // 1024 bytes, so the loop ends even on a line of pure noise.
    while (search.step() == zecmds::RecordStartSearch::Step::NeedByte) {
        std::optional<uint8_t> byte;
        if (!zecmds::readOneByte(port, byte)) {
            return false;
        }
        search.feed(byte);
    }
    return search.step() == zecmds::RecordStartSearch::Step::Found;
}

// Finds a record start, then reads values.size() values with one read call.
bool readRecord(int32_t port, std::span<int16_t> values) {
    std::array<uint8_t, 2 * zecmds::kMaxStreamRegisters> bytes{};
    // Callers must keep values within 72 entries, the size of the buffer; a point of 4 values
    // takes 8 bytes.
    const auto wanted = std::span{bytes}.first(2 * values.size());
    std::size_t got = 0;
    if (!findRecordStart(port) || !zecmds::readFromPort(port, wanted, got) || got != wanted.size()) {
        return false;
    }
    // Decoded only once the whole record is in, so a failed read leaves the caller's values
    // unchanged.
    zecmds::decodeRecordValues(wanted, values);
    return true;
}

// n should match the number of registers the stream was started with, since the record's length is
// not checked. With a smaller n the remaining bytes stay queued and the next search has to pass
// over them.
int32_t readStream(int32_t port, int32_t n, int16_t* values) {
    if (!isStreamLength(n) || values == nullptr) {
        return -1;
    }
    return readRecord(port, std::span{values, static_cast<std::size_t>(n)}) ? 0 : -1;
}

// Returns the number of bytes written, which can be lower than count.
int32_t writeStopBytes(int32_t port, std::size_t count) {
    std::array<uint8_t, kMaxStopBytes> stop{};
    stop.fill(zecmds::StopByte);
    std::size_t written = 0;
    if (!zecmds::writeToPort(port, std::span{stop}.first(count), written)) {
        return -1;
    }
    return static_cast<int32_t>(written);
}

} // namespace

extern "C" {

int32_t BeginAsyncZE70(int32_t port, int32_t n, const uint8_t* registers) {
    return beginStream(port, zecmds::command::BeginStream, n, registers);
}

int32_t BeginAsyncZQB(int32_t port, int32_t n, const uint8_t* registers) {
    return beginStream(port, zecmds::command::ZqbBeginStream, n, registers);
}

int32_t ReadAsyncZE70(int32_t port, int32_t n, int16_t* values) {
    return readStream(port, n, values);
}

// Identical to ReadAsyncZE70, because only the start commands of the two families differ, not the
// handling of records.
int32_t ReadAsyncZQB(int32_t port, int32_t n, int16_t* values) {
    return readStream(port, n, values);
}

int32_t EndAsync(int32_t port, int32_t count) {
    // Widened to 64 bits before doubling, so a large count cannot overflow. A count of 4 gives 13
    // bytes, 100 would give 205 and is cut to 200, and a negative one gives 5.
    const int64_t length = std::clamp(2 * int64_t{count} + 5, kMinStopBytes, kMaxStopBytes);
    return writeStopBytes(port, static_cast<std::size_t>(length));
}

// Shares its command code with BeginAsyncZE70 but sends an address request with address and count
// 0 in place of a register list.
int32_t BeginLissMode(int32_t port) {
    return zecmds::writeExchange(port, zecmds::buildAddressRequest(zecmds::command::BeginStream, 0, 0));
}

int32_t ReadLissPoint(int32_t port, int16_t* out1, int16_t* out2, int16_t* out3, int16_t* out4) {
    std::array<int16_t, kPointValues> point{};
    // The pointers are tested first, so a refused call takes no bytes from the line.
    if (out1 == nullptr || out2 == nullptr || out3 == nullptr || out4 == nullptr ||
        !readRecord(port, point)) {
        return -1;
    }
    // The electronics send the second output first.
    *out2 = point[0];
    *out1 = point[1];
    *out3 = point[2];
    *out4 = point[3];
    return 0;
}

int32_t EndLissMode(int32_t port) {
    // Reduces the byte count that EndAsync would return to 0 or -1.
    return writeStopBytes(port, kPointModeStopBytes) >= 0 ? 0 : -1;
}

} // extern "C"
