// Every secondary window of the program, created as the program creates it (the main window's side
// played by small stand-ins), shown in each of the states whose texts differ: help, alarm
// history, information, about, plot settings for each plot, encoder set-up for each unit type, the
// engineering display, the choice and input dialogs as the device commands prepare them, and the
// start-up and shut-down window.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace orvex::test {

struct WindowState {
    QString name;                   // the window and the state it is in, for messages
    std::function<QWidget&()> open; // shows the window in that state and returns it
};

class SecondaryWindows {
public:
    SecondaryWindows();
    ~SecondaryWindows();
    SecondaryWindows(const SecondaryWindows&) = delete;
    SecondaryWindows& operator=(const SecondaryWindows&) = delete;

    const std::vector<WindowState>& states() const { return states_; }

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    std::vector<WindowState> states_;
};

// Turns the event loop briefly, so that shown windows get their layout and place.
void settle();

} // namespace orvex::test
