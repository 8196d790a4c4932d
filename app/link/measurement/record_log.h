// An append-only log of records with one writer and any number of readers: the acquisition thread
// appends while the window side reads what was published so far, with no lock and no copy. Records
// live in fixed chunks that never move, so a reader's references stay valid while the log grows.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace orvex::link {

template <typename Record, std::size_t ChunkSize = 4096>
class RecordLog {
public:
    // `maxRecords` bounds the memory: appends beyond it are refused (append returns false) and the
    // owner ends its measurement, so nothing is lost without saying so.
    explicit RecordLog(std::size_t maxRecords)
        : chunks_((maxRecords + ChunkSize - 1) / ChunkSize), capacity_(chunks_.size() * ChunkSize) {}
    RecordLog(const RecordLog&) = delete;
    RecordLog& operator=(const RecordLog&) = delete;

    // Writer only. False when the log is full.
    bool append(const Record& record) {
        const std::size_t n = size_.load(std::memory_order_relaxed);
        if (n >= capacity_) {
            return false;
        }
        auto& chunk = chunks_[n / ChunkSize];
        if (!chunk) {
            chunk = std::make_unique<std::array<Record, ChunkSize>>();
        }
        (*chunk)[n % ChunkSize] = record;
        size_.store(n + 1, std::memory_order_release);
        return true;
    }

    // Records published so far; every index below it may be read from any thread.
    std::size_t size() const { return size_.load(std::memory_order_acquire); }
    std::size_t capacity() const { return capacity_; }
    const Record& operator[](std::size_t i) const { return (*chunks_[i / ChunkSize])[i % ChunkSize]; }

    // Records [from, to) as one contiguous copy, `to` clamped to what is published.
    std::vector<Record> copy(std::size_t from = 0, std::size_t to = static_cast<std::size_t>(-1)) const {
        const std::size_t end = std::min(to, size());
        std::vector<Record> out;
        if (from < end) {
            out.reserve(end - from);
            for (std::size_t i = from; i < end; ++i) {
                out.push_back((*this)[i]);
            }
        }
        return out;
    }

private:
    // The chunk table is sized once, so appends never move it under a reader.
    std::vector<std::unique_ptr<std::array<Record, ChunkSize>>> chunks_;
    const std::size_t capacity_;
    std::atomic<std::size_t> size_{0};
};

} // namespace orvex::link
