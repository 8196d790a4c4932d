// The real program (all its windows, offscreen) in a fresh configuration folder, with simulated
// electronics published as COM3 in a port map that holds nothing else.
#pragma once

#include "link/electronics_link.h"
#include "main/commands/command_ui.h"
#include "main/control/main_controller.h"
#include "main/control/program_windows.h"
#include "main/control/request_dispatcher.h"
#include "main/form_command.h"
#include "support/config_home.h"
#include "support/message_answerer.h"
#include "ze70sim/simulator.hpp"

#include <QString>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class QWidget;

namespace orvex::test {

inline constexpr int kSimPort = 3;

// Turns the event loop until `done` holds (false after `timeout`).
bool runUntil(const std::function<bool()>& done,
              std::chrono::milliseconds timeout = std::chrono::seconds(15));
void runFor(std::chrono::milliseconds duration);

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // ZE70c on COM3, no line pacing, optimal signal, scale still.
    static ze70sim::Config simConfig();
    void startSimulator(const ze70sim::Config& config = simConfig());

    // The program's windows; the found text is shown for `foundPauseMs` (the program's own second
    // where that matters, shorter elsewhere).
    void createProgram(int foundPauseMs = 50);
    // createProgram() when needed, then the start-up search.
    void startProgram(int foundPauseMs = 50);
    // Simulator, program and search: the Status and Setup display live.
    void startLive(const ze70sim::Config& config = simConfig());

    // Until the dispatcher has nothing pending and no thread is alive, or a thread is alive again.
    bool runUntilServed(std::chrono::milliseconds timeout = std::chrono::seconds(15));

    orvex::main::MainController& controller() { return program->controller(); }
    const orvex::main::ControllerState& state() { return controller().state(); }
    orvex::main::TMainForm& form() { return program->form(); }
    orvex::link::ElectronicsLink* link() { return controller().linkOrNull(); }
    QString title();
    bool acquiring();
    QString homePath() const { return QString::fromStdString(home->path().string()); }
    QString configPath(const QString& name) const;

    // The boxes of the device commands (file dialogs and messages) answered by `ui` instead of shown.
    void answerCommandBoxes(const orvex::main::CommandUi& ui);

    // A click on a speed button of the main window, as the technician makes it.
    void click(const char* buttonName);
    // A menu item chosen.
    void choose(const char* itemName);
    bool buttonEnabled(const char* buttonName);
    bool menuEnabled(const char* itemName);

    std::unique_ptr<ConfigHome> home;
    std::unique_ptr<ze70sim::Simulator> sim;
    std::unique_ptr<orvex::main::ProgramWindows> program;
    MessageAnswerer answers;
    int terminations = 0;
};

} // namespace orvex::test
