// A serial line made of fuzz input: the library's system calls are replaced so that every read
// takes its bytes, in chunks of varying size, from the input, and the input also decides when the
// line falls silent. Time is simulated, so time-outs cost nothing.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

namespace fuzz {

// Routes the library's system calls to the fake line, which reads from `input` until the next call.
void installFakeLine(FuzzedDataProvider& input);

} // namespace fuzz
