// Reaches a link's ring by its data set, and puts samples into it the way a live run or a file load
// leaves them.
#pragma once

#include "link/electronics_link.h"

namespace orvex::test {

// Calls `use` with data set d's ring of `link` (each ring is a type of its own).
template <typename Use>
void withRing(orvex::link::ElectronicsLink& link, orvex::link::DataSet d, Use&& use) {
    switch (d) {
    case orvex::link::DataSet::SetupStatus:
        use(link.setupStatusRing());
        return;
    case orvex::link::DataSet::EncoderSignal:
        use(link.encoderSignalRing());
        return;
    case orvex::link::DataSet::SignalStrength:
        use(link.signalStrengthRing());
        return;
    case orvex::link::DataSet::PositionVelocity:
        use(link.positionVelocityRing());
        return;
    }
}

// Fills slots 0..count-1 of data set d with intervals of `interval` seconds and sets the bookkeeping
// of a live run that has just ended: writeIndex = count, replayIndex = count - 1, totalTime the sum.
void fillRing(orvex::link::ElectronicsLink& link, orvex::link::DataSet d, int count, float interval);

// As after a file load of `count` samples: everything replays from slot 0.
void loadRing(orvex::link::ElectronicsLink& link, orvex::link::DataSet d, int count, float interval);

} // namespace orvex::test
