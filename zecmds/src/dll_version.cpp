/*
 * Answers from a compile-time constant, so it works with no port open.
 */
#include "zecmds.h"

namespace {
constexpr int32_t kInterfaceVersion = 0x10;
} // namespace

extern "C" int32_t DLLVersion(void) {
    return kInterfaceVersion;
}
