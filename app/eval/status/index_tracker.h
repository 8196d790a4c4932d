// The index lamp and text: follows the at-index and centring bits of the status word, blinks the
// lamp while a centring runs and keeps " index centered" readable after it ends.
//
// The lamp latches: it turns green when the sensor reaches the index and stays green after it has
// moved on, until the display is set up again or a centring ends. The electronics keep reporting the
// index as centred once it is (with every crossing, or all the time): that standing report is not an
// event and clears nothing, or the lamp would never latch again after a centring.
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

    // `elapsed`: the sample's time in seconds (as the display shows it).
    Change update(std::uint16_t status, float elapsed);

    void startCentring();
    void clearAtIndex() { atIndex_ = false; }
    void reset(); // as at start-up: settled, not centring, not at index

    bool centring() const { return centring_; }
    bool settled() const { return settled_; }
    bool atIndex() const { return atIndex_; }
    int counter() const { return counter_; }

    static constexpr int kSettleSamples = 16;
    // " index centered" stays at least this long, however fast the samples come.
    static constexpr float kCentredTextSeconds = 3.0f;

private:
    void countTowardsSettled(float elapsed);
    void endCentring(Change& change, float elapsed);

    int counter_ = 0;
    bool centring_ = false;
    bool settled_ = true;
    bool atIndex_ = false;
    std::optional<float> centredAt_; // when " index centered" was shown, while it is
};

} // namespace orvex::status
