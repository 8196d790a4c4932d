// The check as a person reads it at the station: the electronics, the settings, one line per
// quantity with its grade and limits, and the verdict.
#pragma once

#include "check_result.h"

#include <string>

namespace orvex::check {

// The lines after the progress lines; for a check that could not finish, its reason.
std::string resultText(const CheckResult& result);

} // namespace orvex::check
