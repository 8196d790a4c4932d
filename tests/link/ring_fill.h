// Puts samples into a link's rings the way a live run or a file load leaves them.
#pragma once

#include "link/electronics_link.h"

#include <functional>

namespace orvex::test {

// Fills slots 0..count-1 of data set d with intervals of `interval` seconds and sets the bookkeeping
// of a live run that has just ended: writeIndex = count, replayIndex = count - 1, totalTime the sum.
void fillRing(orvex::link::ElectronicsLink& link, orvex::link::DataSet d, int count, float interval);

// As after a file load of `count` samples: everything replays from slot 0.
void loadRing(orvex::link::ElectronicsLink& link, orvex::link::DataSet d, int count, float interval);

} // namespace orvex::test
