// The measurements of one program run: the newest of each kind, and the connection session live ones
// belong to. A new session begins with every (re)connection and every change of what the electronics
// are set to, and ends every measurement of the one before.
//
// Used on the GUI thread; the measurements it hands out may be read from any thread.
#pragma once

#include "link/data_set.h"
#include "link/measurement/measurement.h"

#include <array>
#include <memory>

namespace orvex::link {

class MeasurementBook {
public:
    // Ends the newest measurement of `kind` (Stopped) and starts a new one in the current session.
    std::shared_ptr<Measurement> begin(DataSet kind, MeasurementOrigin origin,
                                       double expectedRecordsPerSecond);
    // A loaded file's records as the newest measurement of its kind (ended Loaded, its own session).
    void adopt(std::shared_ptr<Measurement> loaded);
    // Ends every running measurement with `reason` and starts a new session.
    void newSession(MeasurementEnd reason);
    // Ends the running measurement of `kind`, if any.
    void end(DataSet kind, MeasurementEnd reason);

    int session() const { return session_; }
    // A session number no live measurement uses, for a loaded file.
    int fileSession() { return --fileSessions_; }
    // The newest measurement of `kind`, running or ended; null before any.
    std::shared_ptr<const Measurement> current(DataSet kind) const;

private:
    std::array<std::shared_ptr<Measurement>, kDataSetCount> current_{};
    int session_ = 1;
    int fileSessions_ = 0;
};

} // namespace orvex::link
