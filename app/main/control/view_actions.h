// Acquire, Stop, Back and View on the current display, their served halves, and what follows every
// change of a view state: the acquisition control and the window title.
#pragma once

namespace orvex {

class MainController;

class ViewActions {
public:
    explicit ViewActions(MainController& controller) : c_(controller) {}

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
    MainController& c_;
};

} // namespace orvex
