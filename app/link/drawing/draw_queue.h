// What a live stream thread has read and the window side has not yet drawn. The stream thread appends
// and never waits on the window thread; the window thread takes everything at once when its queued
// call comes. At most one queued call is pending at a time, so a slow window costs calls, not records.
#pragma once

#include <mutex>
#include <utility>
#include <vector>

namespace orvex::link {

template <typename Item>
class DrawQueue {
public:
    // Any thread. True when no call to drain is pending: the caller then posts one.
    bool push(Item item) {
        const std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
        if (pending_) {
            return false;
        }
        pending_ = true;
        return true;
    }

    // Window thread: hands every item queued so far to `draw`, oldest first. Items pushed meanwhile
    // wait for the next call, which their push posts.
    template <typename Draw>
    void drain(Draw&& draw) {
        std::vector<Item> taken;
        {
            const std::lock_guard lock(mutex_);
            taken.swap(items_);
            pending_ = false;
        }
        for (const Item& item : taken) {
            draw(item);
        }
    }

private:
    std::mutex mutex_;
    std::vector<Item> items_;
    bool pending_ = false;
};

} // namespace orvex::link
