// The engineering display's two commands: the write enable choice (Settings > "&Engineering Display
// Setup...") and the EngineeringWrite request that writes the register word its write button
// accepted.
#pragma once

#include <cstdint>

namespace orvex::main {

class CommandContext;

class EngineeringCommands {
public:
    explicit EngineeringCommands(CommandContext& context) : c_(context) {}

    void SetupClick();
    void WriteRequested(std::uint32_t registerWord);
    void ServeWrite();

    // The register word the next EngineeringWrite request writes.
    std::uint32_t registerWord() const { return registerWord_; }

private:
    CommandContext& c_;
    std::uint32_t registerWord_ = 0;
};

} // namespace orvex::main
