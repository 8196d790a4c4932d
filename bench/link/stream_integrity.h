// Whether the records on the displays are the records the electronics sent: records drawn against
// records sent with a scale that holds its record start bytes in its data, samples off the true path
// with corrupted bytes on the line, and velocity spikes.
#pragma once

namespace orvex::bench {

// Runs each case for `seconds` against the simulated electronics, paced at 38400 baud, and prints its
// figures. False when the electronics were not found.
bool streamIntegrityRuns(double seconds);

} // namespace orvex::bench
