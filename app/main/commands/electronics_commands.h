// The commands that concern the electronics as a whole: Software System Reset and the electronics
// information window.
#pragma once

namespace orvex::main {

class CommandContext;

class ElectronicsCommands {
public:
    explicit ElectronicsCommands(CommandContext& context) : c_(context) {}

    void SoftwareResetClick();
    void ServeResetElectronics();
    void ShowInfoClick();
    void ServeShowInfo();

private:
    CommandContext& c_;
};

} // namespace orvex::main
