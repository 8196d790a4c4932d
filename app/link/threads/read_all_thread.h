// The engineering display's worker: reads 26 registers, the three controller values and assembles the
// position in one pass, each exchange after a purge and a sync (a failed read is made once more), and
// hands the 30 texts of a complete pass to the display in one call.
#pragma once

#include "link/threads/worker_thread.h"

#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace orvex::link {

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
    // The slot's read (after the sync); empty when it failed.
    std::optional<uint32_t> readSlot(std::size_t slot) const;
    // The first failure abandons the pass, the second in a row ends the thread.
    void failedExchange();

    bool failureLatch_ = false; // set by a failure, cleared by a read that brought its value
    QStringList results_;
};

} // namespace orvex::link
