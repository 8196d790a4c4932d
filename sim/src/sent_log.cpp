/*
 * Moves items from a queue of pending sends into a bounded history once their byte times have
 * passed. add() fills the queue, sentUntil() and cut() empty it from the front, and keep() numbers
 * each item as it enters the history, so the sequence numbers there have no gaps.
 */
#include "sent_log.hpp"

#include <algorithm>

namespace ze70sim {

void SentLog::add(SentItem item, std::vector<Time> dues) {
    if (limit_ == 0) {
        return;
    }
    pending_.push_back(Pending{std::move(item), std::move(dues)});
}

void SentLog::keep(SentItem item, std::size_t bytesOnLine) {
    item.sequence = next_++;
    item.bytesOnLine = bytesOnLine;
    kept_.push_back(std::move(item));
    while (kept_.size() > limit_) {
        kept_.pop_front();
    }
}

void SentLog::sentUntil(Time now) {
    // The times ascend, so the last one decides for the whole item; an item without bytes is kept
    // as soon as it reaches the front.
    while (!pending_.empty() && (pending_.front().dues.empty() || pending_.front().dues.back() <= now)) {
        Pending p = std::move(pending_.front());
        pending_.pop_front();
        keep(std::move(p.item), p.dues.size());
    }
}

void SentLog::cut(Time lastOut) {
    sentUntil(lastOut);
    for (Pending& p : pending_) {
        // With dues 10, 20, 30 and lastOut 20, the item is kept with 2 bytes.
        const auto out = static_cast<std::size_t>(
            std::count_if(p.dues.begin(), p.dues.end(), [&](Time due) { return due <= lastOut; }));
        if (out > 0) {
            keep(std::move(p.item), out);
        }
    }
    pending_.clear();
}

std::vector<SentItem> SentLog::since(uint64_t from) const {
    std::vector<SentItem> out;
    if (kept_.empty()) {
        return out;
    }
    const uint64_t first = kept_.front().sequence;
    // With 5 to 9 kept, from = 7 skips 2, from = 3 skips none because older items are gone, and
    // from = 10 returns nothing.
    const std::size_t skip = from > first ? static_cast<std::size_t>(from - first) : 0;
    if (skip >= kept_.size()) {
        return out;
    }
    out.assign(kept_.begin() + static_cast<std::ptrdiff_t>(skip), kept_.end());
    return out;
}

} // namespace ze70sim
