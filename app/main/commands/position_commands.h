// The commands that concern the position and the index: Center Index, Reset Position (served at
// once) and Zero Hardware Position Counter.
#pragma once

namespace orvex::main {

class CommandContext;

class PositionCommands {
public:
    explicit PositionCommands(CommandContext& context) : c_(context) {}

    void CenterIndexClick();
    void ServeCenterIndex();
    void ResetPositionClick();
    void ZeroPositionClick();
    void ServeZeroHardwareCounter();

private:
    CommandContext& c_;
};

} // namespace orvex::main
