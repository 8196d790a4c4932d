// The engineering display's worker: reads 26 registers, the three controller values and assembles the
// position in one pass, each exchange after a purge and a sync, and hands the 30 texts of a complete
// pass to the display in one call.
#pragma once

#include "link/threads/worker_thread.h"

#include <QStringList>

namespace orvex {

class ReadAllThread final : public WorkerThread {
public:
    static constexpr int kSlots = 30;

    // Created on the GUI thread: purges the receive queue.
    explicit ReadAllThread(const WorkerContext& context);

    void ThreadDone() override;

private:
    void Execute() override;
    // One pass; false when it was abandoned.
    bool pass();
    void failedExchange();

    bool failureLatch_ = false;
    QStringList results_;
};

} // namespace orvex
