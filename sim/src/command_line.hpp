// The ze70sim command line.
#pragma once

#include "ze70sim/config.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace ze70sim {

struct CommandLine {
    Config config;
    bool help = false;
    std::filesystem::path sentLog; // --sent-log: where to write what was sent; empty: nowhere
    std::string error;             // empty when the arguments were good
};

// Parses the arguments after the program name.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The --help text.
std::string usageText();

} // namespace ze70sim
