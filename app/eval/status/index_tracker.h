// The index lamp and text: follows the at-index and centring bits of the status word, blinks the
// lamp while a centring runs and keeps " index centered" visible for 16 samples after it ends.
#pragma once

#include "eval/status/status_update.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace orvex::status {

class IndexTracker {
public:
    // What one status word changes; empty optionals keep the text or lamp colour.
    struct Change {
        std::optional<QString> text;
        std::optional<IndexLamp> lamp;
    };

    Change update(std::uint16_t status);

    void startCentring();
    void clearAtIndex() { atIndex_ = false; }
    void reset(); // as at start-up: settled, not centring, not at index

    bool centring() const { return centring_; }
    bool settled() const { return settled_; }
    bool atIndex() const { return atIndex_; }
    int counter() const { return counter_; }

    static constexpr int kSettleSamples = 16;

private:
    void countTowardsSettled();

    int counter_ = 0;
    bool centring_ = false;
    bool settled_ = true;
    bool atIndex_ = false;
};

} // namespace orvex::status
