// Acquire, Stop, Back and View on the current display, their served halves, and what follows every
// change of a view state: the acquisition control and the window title.
#pragma once

namespace orvex::main {

class LinkHolder;
class RequestDispatcher;
class StatusSink;
class TMainForm;
struct ControllerState;

class ViewActions {
public:
    // `lamps`: Acquire and View on a stopped Status and Setup display put the alarm lamps out.
    ViewActions(ControllerState& state, TMainForm& form, LinkHolder& link, RequestDispatcher& requests,
                StatusSink& lamps)
        : state_(state), form_(form), link_(link), requests_(requests), lamps_(lamps) {}

    // AcquireButton: served at once, without a request.
    void Acquire();
    // StopButton (and the end of a replay with no command in progress): posts Stop.
    void Stop();
    // ReviewButton ("Back"): posts Back.
    void Back();
    // FastButton ("View"): posts View.
    void View();

    void ServeStop();
    void ServeBack();
    void ServeView();

    // Hands the current display's view state to the acquisition control (the engineering read-all
    // while the engineering display is current).
    void ApplyViewState();
    void UpdateWindowTitle();
    // After a request: a replaying display clears commandPending; then ApplyViewState().
    void CommonTail();

private:
    ControllerState& state_;
    TMainForm& form_;
    LinkHolder& link_;
    RequestDispatcher& requests_;
    StatusSink& lamps_;
};

} // namespace orvex::main
