// The verdict of a check: both captures judged whole by the one rule the program uses, what each
// really covered, and the outcome. A capture that covered less than the time asked for, or that the
// rule could not judge, never passes.
#pragma once

#include "check_result.h"

#include <string>

namespace orvex::check {

// Fills result.verdict, the covered times and expected records, result.partialCaptures and the
// outcome (Pass or Fail) from result.encoderMeasurement and result.strengthMeasurement.
void judgeCheck(CheckResult& result);

// "the encoder-signal capture covered only 57.3 s of the 70 s asked for: not judged whole"; `capture`
// is a name of result.partialCaptures.
std::string partialCaptureText(const CheckResult& result, const std::string& capture);

// A capture covers what was asked for when its newest record lies no further than this short of the
// end: a stream's first record comes a little after its start.
inline constexpr double kCoverageSlackSeconds = 0.25;
inline constexpr double kCoverageShare = 0.9;

} // namespace orvex::check
