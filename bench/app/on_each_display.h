// The benchmark run twice, in processes of its own: offscreen, and on a real X display (the one the
// caller has, else a virtual one from xvfb-run) where there is one, since painting on an X server
// costs several times what painting offscreen does.
#pragma once

#include <QString>

namespace orvex::bench {

// The argument that makes the benchmark measure in its own process, on the platform it was given.
inline constexpr const char* kMeasureHere = "--here";

// Runs `program` with kMeasureHere on each display, passes its output on, and compares the window
// side's cost on both. The exit status: 0 when every run that could start succeeded.
int runOnEachDisplay(const QString& program);

} // namespace orvex::bench
