// Serves the request the dispatcher hands over (no acquisition thread is alive): the device
// commands' bodies, the search, the display switches and the view actions' served halves. Nothing
// is served once the program is shutting down.
#pragma once

#include "main/control/read_write_request.h"

namespace orvex::main {

class ConnectionControl;
class DeviceCommandBodies;
class DisplaySwitcher;
class ViewActions;
struct ControllerState;

class RequestServer {
public:
    RequestServer(const ControllerState& state, DeviceCommandBodies& commands, ConnectionControl& connection,
                  DisplaySwitcher& displays, ViewActions& viewActions)
        : state_(state), commands_(commands), connection_(connection), displays_(displays),
          viewActions_(viewActions) {}

    void serve(ReadWriteRequest request);

private:
    const ControllerState& state_;
    DeviceCommandBodies& commands_;
    ConnectionControl& connection_;
    DisplaySwitcher& displays_;
    ViewActions& viewActions_;
};

} // namespace orvex::main
