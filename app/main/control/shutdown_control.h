// The end of the program: the close question, then, 1400 ms after Yes, the settings written (live
// mode only), the running thread waited for, the link deleted and the program ended.
#pragma once

#include <QTimer>
#include <functional>

namespace orvex::main {

class DisplaySwitcher;
class LinkHolder;
class SettingsKeeper;
class TMainForm;
class TStartup;
struct ControllerState;

class ShutdownControl {
public:
    struct Options {
        // How long the end waits for a running thread before the link is deleted.
        int shutdownWaitMs = 5000;
        // Ends the program; empty: QCoreApplication::exit(0).
        std::function<void()> terminate;
    };

    // `displays`: No to the close question gives the window back as its activation would.
    ShutdownControl(ControllerState& state, TMainForm& form, LinkHolder& link, SettingsKeeper& settings,
                    DisplaySwitcher& displays, Options options);

    // Where the end shows itself (null: nowhere).
    void setStartupWindow(TStartup* startup) { startup_ = startup; }

    // The main window's close event (also File > "E&xit").
    void CloseAll();
    // 1400 ms after Yes.
    void GenTimerTimer();

    QTimer GenTimer;

private:
    ControllerState& state_;
    TMainForm& form_;
    LinkHolder& link_;
    SettingsKeeper& settings_;
    DisplaySwitcher& displays_;
    Options options_;
    TStartup* startup_ = nullptr;
};

} // namespace orvex::main
