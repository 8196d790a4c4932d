// Reads streamed records (FF FF and n 16-bit values, low byte first) from the port and keeps track of
// where they start. The two start bytes can also occur inside a record (a middle position word of
// 0xFFFF, just below zero), so a search that trusts the first FF FF pair can lock onto the middle of
// every record. Once aligned, each record must begin exactly where the previous one ended; after a
// purge, a lost byte or a refused record, a start counts only when the record it begins is followed
// by the next start, and a refused record is searched again from its second byte rather than skipped.
// Every record is returned only with the next record's start bytes behind it, so that one whose length
// is wrong (a byte lost or added on the line) can be refused.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvex::link {

// The offset of the first record start in `bytes` that is confirmed by the start of the record after
// it: FF FF, 2n bytes, FF FF. None when `bytes` holds no such start.
std::optional<std::size_t> findConfirmedRecordStart(std::span<const uint8_t> bytes, int valueCount);

class StreamRecordReader {
public:
    static constexpr int kMaxValues = 8;
    // A line that delivers this many bytes without a record the caller keeps carries no records.
    static constexpr int kSearchLimit = 1024;

    struct Record {
        std::array<uint16_t, kMaxValues> values{};
        bool expected = false; // began where the previous record ended (no search was needed)
        bool whole = false;    // the next record starts right behind it: no byte was lost or added in it
        uint64_t start = 0;    // bytes of the run before this record's first start byte
        uint64_t run = 0;      // the run of unbroken line bytes it came in; a purge begins the next
    };

    StreamRecordReader(int port, int valueCount);

    // The next record. False when the line failed: two read time-outs in a row without a byte, or no
    // record within the search limit. Bytes already read are kept for the next call.
    bool next(Record& record);
    // The record last returned is not a record: the search resumes at its second byte.
    void reject();
    // Empties the port's receive queue and forgets the bytes read; the next record is searched for.
    void purge();

    int valueCount() const { return valueCount_; }
    std::size_t recordSize() const { return recordSize_; }

private:
    bool fill(std::size_t count);
    void consume(std::size_t count);
    void take(Record& record, bool expected);
    bool searchLimitReached(std::size_t skipped);

    int port_;
    int valueCount_;
    std::size_t recordSize_;
    std::vector<uint8_t> pending_; // read from the port, not yet consumed
    std::vector<uint8_t> last_;    // the bytes of the record last returned
    bool searching_ = true;        // the first record of a stream is searched for as well
    bool lastRejected_ = false;
    std::size_t skipped_ = 0; // bytes passed over since the last record that was kept
    uint64_t position_ = 0;   // bytes of the run consumed
    uint64_t run_ = 0;
};

} // namespace orvex::link
