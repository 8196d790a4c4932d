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
}

void IndexTracker::reset() {
    counter_ = 0;
    centring_ = false;
    settled_ = true;
    atIndex_ = false;
}

void IndexTracker::countTowardsSettled() {
    ++counter_;
    if (counter_ >= kSettleSamples) {
        centring_ = false;
        settled_ = true;
        counter_ = 0;
    }
}

IndexTracker::Change IndexTracker::update(std::uint16_t status) {
    namespace st = ze70::status;
    const bool centred = (status & st::IndexCentred) != 0;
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
    } else if ((status & st::AtIndex) != 0) {
        atIndex_ = true;
        if (centring_) {
            if (centred) {
                atIndex_ = false;
                change.lamp = IndexLamp::LimeGreen;
                centring_ = false;
                change.text = kCentered;
                counter_ = 0;
            }
        } else {
            change.text = kAtIndex;
            change.lamp = IndexLamp::LimeGreen;
            if (centred) {
                atIndex_ = false;
            }
        }
    } else if (centred) {
        atIndex_ = false;
        if (centring_) {
            change.lamp = IndexLamp::LimeGreen;
            centring_ = false;
            change.text = kCentered;
            counter_ = 0;
        } else if (!settled_) {
            countTowardsSettled();
        }
    } else if (!settled_) {
        countTowardsSettled(); // the text stays, so " index centered" remains readable for a while
    } else if (atIndex_) {
        change.text = kAtIndex;
        change.lamp = IndexLamp::LimeGreen;
    } else {
        change.text = kNotAtIndex;
        change.lamp = IndexLamp::Grey;
    }
    return change;
}

} // namespace orvex::status
