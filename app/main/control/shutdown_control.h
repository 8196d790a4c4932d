// The end of the program: the close question, then, 1400 ms after Yes, the settings written (live
// mode only), the running thread waited for, the link deleted and the program ended.
#pragma once

#include <QTimer>

namespace orvex {

class MainController;

class ShutdownControl {
public:
    explicit ShutdownControl(MainController& controller);

    // The main window's close event (also File > "E&xit").
    void CloseAll();
    // 1400 ms after Yes.
    void GenTimerTimer();

    QTimer GenTimer;

private:
    MainController& c_;
};

} // namespace orvex
