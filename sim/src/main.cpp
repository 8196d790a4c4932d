// ze70sim: simulated ZE70 electronics on a pseudo-terminal, published in the port map.
#include "command_line.hpp"
#include "ze70sim/simulator.hpp"

#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ze70sim::CommandLine line = ze70sim::parseCommandLine(args);
    if (line.help) {
        std::cout << ze70sim::usageText();
        return 0;
    }
    if (!line.error.empty()) {
        std::cerr << "ze70sim: " << line.error << '\n';
        return 2;
    }

    // Block the ending signals before the line thread starts, then wait for one here.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);

    ze70sim::Simulator simulator(line.config);
    try {
        simulator.start();
    } catch (const std::exception& e) {
        std::cerr << "ze70sim: " << e.what() << '\n';
        return 1;
    }
    std::cout << "ze70sim: " << ze70::typeName(line.config.type) << " on " << simulator.devicePath()
              << ", published as " << simulator.portPath().string() << " (COM" << line.config.port << ")"
              << std::endl;

    int signal = 0;
    sigwait(&ending, &signal);
    simulator.stop();
    std::cout << "ze70sim: stopped, " << simulator.portPath().string() << " removed" << std::endl;
    return 0;
}
