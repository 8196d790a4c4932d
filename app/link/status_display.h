// Window side of the Status and Setup display, as the status polling thread sees it.
#pragma once

#include <cstdint>

namespace orvex::link {

class StatusDisplay {
public:
    virtual ~StatusDisplay() = default;

    // One status sample, called on the GUI thread while the polling thread waits.
    // position: counts relative to the zero offset; level: the signal level (one quarter of the mean of
    // the last four A/D magnitudes, meaningful only when valid); status: register 0x21; elapsed:
    // seconds (live: total time including this sample; replay: the replay time before this sample's
    // interval); replay: the sample comes from the ring, not from the electronics.
    virtual void EvaluateStatus(int32_t position, float level, uint16_t status, float elapsed, bool replay,
                                bool valid) = 0;
};

} // namespace orvex::link
