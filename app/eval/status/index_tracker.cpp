#include "eval/status/index_tracker.h"

#include "ze70_registers.hpp"

namespace orvex::status {

namespace {
const QString kCentering = QStringLiteral(" centering index...");
const QString kCentered = QStringLiteral(" index centered");
const QString kAtIndex = QStringLiteral(" at index");
const QString kNotAtIndex = QStringLiteral(" not at index");
// While centring the lamp is green for two samples and grey for the third.
constexpr int kBlinkPeriod = 2;
} // namespace

void IndexTracker::startCentring() {
    centring_ = true;
    settled_ = false;
    counter_ = 0;
    centredAt_.reset();
}

void IndexTracker::reset() {
    counter_ = 0;
    centring_ = false;
    settled_ = true;
    atIndex_ = false;
    centredAt_.reset();
}

void IndexTracker::countTowardsSettled(float elapsed) {
    ++counter_;
    if (counter_ < kSettleSamples) {
        return;
    }
    // A clock that went back (a new acquisition counts from 0) ends the wait as well.
    if (centredAt_ && elapsed >= *centredAt_ && elapsed - *centredAt_ < kCentredTextSeconds) {
        return;
    }
    centring_ = false;
    settled_ = true;
    counter_ = 0;
    centredAt_.reset();
}

void IndexTracker::endCentring(Change& change, float elapsed) {
    // The index as it was before the centring is forgotten: the lamp starts afresh from here.
    atIndex_ = false;
    change.lamp = IndexLamp::LimeGreen;
    centring_ = false;
    change.text = kCentered;
    counter_ = 0;
    centredAt_ = elapsed;
}

IndexTracker::Change IndexTracker::update(std::uint16_t status, float elapsed) {
    namespace st = ze70::status;
    const bool centred = (status & st::IndexCentred) != 0;
    const bool atIndexNow = (status & st::AtIndex) != 0;
    Change change;
    if ((status & st::IndexCentring) != 0) {
        centring_ = true;
        settled_ = false;
        change.text = kCentering;
        ++counter_;
        if (counter_ < kBlinkPeriod) {
            change.lamp = IndexLamp::LimeGreen;
        } else if (counter_ > kBlinkPeriod) {
            change.lamp = IndexLamp::Grey;
            counter_ = 0;
        }
        return change;
    }
    if (centring_) {
        if (centred) {
            endCentring(change, elapsed);
        } else if (atIndexNow) {
            atIndex_ = true; // passing the index during a centring: latched, nothing shown
        } else {
            countTowardsSettled(elapsed);
        }
        return change;
    }
    if (atIndexNow) {
        atIndex_ = true;
    }
    if (!settled_) {
        // " index centered" stays readable; a crossing meanwhile is latched and shown afterwards.
        countTowardsSettled(elapsed);
        return change;
    }
    if (atIndex_) {
        change.text = kAtIndex;
        change.lamp = IndexLamp::LimeGreen;
    } else {
        change.text = kNotAtIndex;
        change.lamp = IndexLamp::Grey;
    }
    return change;
}

} // namespace orvex::status
