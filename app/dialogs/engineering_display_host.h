// What the engineering display needs from the main window.
#pragma once

#include <cstdint>

namespace orvex::dialogs {

class EngineeringDisplayHost {
public:
    virtual ~EngineeringDisplayHost() = default;

    // The display was shown or became active: the menus "&File", "&View", "&Settings" and "&Tools" are
    // disabled ("&Help" stays enabled). May come more than once while the display is open.
    virtual void EngineeringDisplayActivated() = 0;
    // The technician closed the display: the previous display becomes current again, CloseEngineering
    // is posted (1000 ms) and the four menus are enabled again.
    virtual void EngineeringDisplayClosed() = 0;
    // The write button accepted a register word (register byte in bits 16..23, data in bits 0..15):
    // post EngineeringWrite (800 ms); commandPending is left as it is.
    virtual void EngineeringWriteRequested(std::uint32_t registerWord) = 0;
};

} // namespace orvex::dialogs
