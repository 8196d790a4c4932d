// One check from start to end on the program's electronics link: identification at both line
// speeds, the settings written and read back, the encoder signal and then the signal strength
// captured by the program's own acquisition threads, and the verdict. Runs on the thread of the
// QCoreApplication, whose event loop the link's threads hand their records to.
#pragma once

#include "check_options.h"
#include "check_result.h"
#include "eval/alignment/tolerance.h"

#include <functional>
#include <string>

namespace orvex::check {

// Progress lines for a person watching ("COM3: capturing the encoder signal for 2 s").
using ProgressSink = std::function<void(const std::string&)>;

CheckResult runCheck(const Options& options, const alignment::Limits& limits, const ProgressSink& progress);

} // namespace orvex::check
