// The check as one JSON object, for scripts that collect the results of many stations.
#pragma once

#include "check_result.h"

#include <QByteArray>

namespace orvex::check {

// Finished: every value, the grades and the verdict; otherwise the port, what was learnt before the
// check stopped, and error {code, reason}. One line, ending in a newline, so that many results
// collect as JSON lines.
QByteArray resultJson(const CheckResult& result);

} // namespace orvex::check
