#include "link/threads/stream_record_reader.h"

#include "zecmds.h"

#include <algorithm>

namespace orvex::link {

namespace {
constexpr uint8_t kStartByte = 0xFF;

bool startsAt(std::span<const uint8_t> bytes, std::size_t at) {
    return at + 1 < bytes.size() && bytes[at] == kStartByte && bytes[at + 1] == kStartByte;
}
} // namespace

std::optional<std::size_t> findConfirmedRecordStart(std::span<const uint8_t> bytes, int valueCount) {
    const std::size_t recordSize = 2 + 2 * static_cast<std::size_t>(valueCount);
    for (std::size_t at = 0; at + recordSize + 2 <= bytes.size(); ++at) {
        if (startsAt(bytes, at) && startsAt(bytes, at + recordSize)) {
            return at;
        }
    }
    return std::nullopt;
}

StreamRecordReader::StreamRecordReader(int port, int valueCount)
    : port_(port), valueCount_(std::clamp(valueCount, 1, kMaxValues)),
      recordSize_(2 + 2 * static_cast<std::size_t>(valueCount_)) {
    pending_.reserve(2 * recordSize_ + 2);
}

bool StreamRecordReader::fill(std::size_t count) {
    // Bytes that keep coming are waited for; the line counts as silent after two read time-outs in
    // a row without a byte, as a record search byte by byte would find it.
    constexpr int kEmptyReadsTolerated = 2;
    int emptyReads = 0;
    while (pending_.size() < count) {
        const std::size_t had = pending_.size();
        pending_.resize(count);
        int32_t got = 0;
        ReadRs232Data(port_, static_cast<int32_t>(count - had), pending_.data() + had, &got);
        pending_.resize(had + static_cast<std::size_t>(std::max(got, 0)));
        if (got > 0) {
            emptyReads = 0;
        } else if (++emptyReads >= kEmptyReadsTolerated) {
            return false;
        }
    }
    return true;
}

void StreamRecordReader::consume(std::size_t count) {
    count = std::min(count, pending_.size());
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
    position_ += count;
}

void StreamRecordReader::take(Record& record, bool expected) {
    for (int i = 0; i < valueCount_; ++i) {
        const auto at = static_cast<std::size_t>(2 + 2 * i);
        record.values[static_cast<std::size_t>(i)] =
            static_cast<uint16_t>(pending_[at] | (pending_[at + 1] << 8));
    }
    record.expected = expected;
    record.start = position_;
    record.run = run_;
    last_.assign(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(recordSize_));
    consume(recordSize_);
    searching_ = false;
}

bool StreamRecordReader::searchLimitReached(std::size_t skipped) {
    skipped_ += skipped;
    if (skipped_ <= static_cast<std::size_t>(kSearchLimit)) {
        return false;
    }
    skipped_ = 0;
    return true;
}

bool StreamRecordReader::next(Record& record) {
    if (!lastRejected_) {
        skipped_ = 0;
    }
    lastRejected_ = false;
    if (!searching_) {
        // A record is whole only when the next one starts right behind it: a byte lost or added inside
        // it shifts its values, which may still look like values the electronics send.
        if (!fill(recordSize_ + 2)) {
            searching_ = true; // a record was cut short: where the next one starts is unknown
            return false;
        }
        if (startsAt(pending_, 0)) {
            const bool whole = startsAt(pending_, recordSize_);
            take(record, true);
            record.whole = whole;
            return true;
        }
        searching_ = true; // a byte was lost or added: the start has moved
    }
    // One byte at a time, as far as the bytes at hand allow: a candidate start needs the whole record
    // and the next record's start behind it.
    for (;;) {
        if (!fill(recordSize_ + 2)) {
            return false;
        }
        if (const auto at = findConfirmedRecordStart(pending_, valueCount_)) {
            consume(*at);
            take(record, false);
            record.whole = true; // confirmed by the start behind it
            return true;
        }
        const std::size_t passed = pending_.size() - (recordSize_ + 1);
        consume(passed);
        if (searchLimitReached(passed)) {
            return false;
        }
    }
}

void StreamRecordReader::reject() {
    if (last_.empty()) {
        return;
    }
    pending_.insert(pending_.begin(), last_.begin() + 1, last_.end());
    position_ -= last_.size() - 1;
    last_.clear();
    searching_ = true;
    lastRejected_ = true;
    searchLimitReached(1);
}

void StreamRecordReader::purge() {
    ClearRxBuffer(port_);
    pending_.clear();
    last_.clear();
    searching_ = true;
    position_ = 0;
    ++run_;
}

} // namespace orvex::link
