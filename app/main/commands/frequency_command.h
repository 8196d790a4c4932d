// Set Output Frequency: the choice dialog with the items of the electronics type, then the
// SetFrequency request that writes the chosen code and reads the registers back.
#pragma once

namespace orvex::main {

class CommandContext;

class FrequencyCommand {
public:
    explicit FrequencyCommand(CommandContext& context) : c_(context) {}

    void Click();
    void Serve();

    // The code the next SetFrequency request writes (1..8).
    int code() const { return code_; }

private:
    CommandContext& c_;
    int code_ = 0;
};

} // namespace orvex::main
