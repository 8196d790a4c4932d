// File > "Create Report...": asks whether to combine measurements of different sessions, for operator,
// axis, serial numbers and a note (remembered for next time), then the file, and writes the
// installation report from the newest measurement of each kind, the settings and — with electronics —
// the information the electronics report about themselves. Served as a request: the port and the
// rings are free then.
#pragma once

namespace orvex::main {

class CommandContext;

class ReportCommand {
public:
    explicit ReportCommand(CommandContext& context) : c_(context) {}

    void Click();
    void Serve();

private:
    CommandContext& c_;
};

} // namespace orvex::main
