// The GUI-thread side of a test: one QCoreApplication for the test program, and a wait that keeps
// the event loop turning (the workers' hand-over calls and end handling run in it).
#pragma once

#include <chrono>
#include <functional>

namespace orvex::test {

// Creates the application object on first use (on the test thread).
void ensureApplication();

// Processes events (deferred deletions too) until `done` holds or `timeout` passes; true when it held.
bool runUntil(const std::function<bool()>& done,
              std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Processes events for about `duration`.
void runFor(std::chrono::milliseconds duration);

} // namespace orvex::test
