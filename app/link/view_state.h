// What a display does with its data set: the acquisition control starts, stops, steps back or replays
// the data set's ring according to it.
#pragma once

namespace orvex::link {

enum class ViewState : int {
    Stopped = 0,  // nothing runs; the last data stays shown
    Live = 1,     // a live acquisition thread fills the ring
    StepBack = 2, // only while a Back request is served: step the shown window back by about 10 s
    Buffered = 3, // a thread replays the ring from the stepped-back position up to the newest sample
};

} // namespace orvex::link
