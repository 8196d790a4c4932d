// Set Interpolation: the input dialog with its checks, then the SetInterpolation request that
// writes the new code, reads the registers back and recomputes the units.
#pragma once

namespace orvex::main {

class CommandContext;

class InterpolationCommand {
public:
    explicit InterpolationCommand(CommandContext& context) : c_(context) {}

    void Click();
    void Serve();

    // The code (N - 1) the next SetInterpolation request writes.
    int code() const { return code_; }

private:
    CommandContext& c_;
    int code_ = 0;
};

} // namespace orvex::main
