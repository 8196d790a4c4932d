// ze70sim: simulated ZE70 electronics on a pseudo-terminal, published in the port map.
#include "command_line.hpp"
#include "sent_log_csv.hpp"
#include "ze70sim/simulator.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Appends what the simulator sent since `next` to the sent log; the next sequence to ask for.
uint64_t writeSent(const ze70sim::Simulator& simulator, std::ofstream& log, uint64_t next) {
    for (const ze70sim::SentItem& item : simulator.sent(next)) {
        log << ze70sim::sentLogCsvLine(item) << '\n';
        next = item.sequence + 1;
    }
    log.flush();
    return next;
}

} // namespace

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

    std::ofstream sentLog;
    if (!line.sentLog.empty()) {
        sentLog.open(line.sentLog, std::ios::out | std::ios::trunc);
        if (!sentLog) {
            std::cerr << "ze70sim: cannot write " << line.sentLog.string() << '\n';
            return 1;
        }
        sentLog << ze70sim::sentLogCsvHeader() << '\n';
    }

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

    // Wait for an ending signal, writing the sent log as the line runs.
    constexpr timespec kLogEvery{0, 200'000'000};
    uint64_t next = 0;
    while (sigtimedwait(&ending, nullptr, &kLogEvery) < 0 && (errno == EAGAIN || errno == EINTR)) {
        if (sentLog.is_open()) {
            next = writeSent(simulator, sentLog, next);
        }
    }
    simulator.stop();
    if (sentLog.is_open()) {
        writeSent(simulator, sentLog, next);
        if (!sentLog) {
            std::cerr << "ze70sim: could not write all of " << line.sentLog.string() << '\n';
            return 1;
        }
    }
    std::cout << "ze70sim: stopped, " << simulator.portPath().string() << " removed" << std::endl;
    return 0;
}
