// Tools > "Clear Data Buffers": one data set's ring, or all four, emptied by the ClearBuffers request.
#pragma once

namespace orvex::main {

class CommandContext;

class ClearBuffersCommand {
public:
    // The target that clears all four rings.
    static constexpr int kAllBuffers = 4;

    explicit ClearBuffersCommand(CommandContext& context) : c_(context) {}

    // 0..3 a data set, 4 all four; anything else is ignored.
    void Click(int clearTarget);
    void Serve();

    int clearTarget() const { return clearTarget_; }

private:
    CommandContext& c_;
    int clearTarget_ = 0;
};

} // namespace orvex::main
