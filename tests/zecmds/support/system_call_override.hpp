// Replaces entries of the library's system-call table for one test and restores them afterwards.
#pragma once

#include "os/system_calls.hpp"

namespace zecmds_test {

class SystemCallOverride {
public:
    SystemCallOverride() : saved_(zecmds::os::systemCalls()) {}
    ~SystemCallOverride() { zecmds::os::systemCalls() = saved_; }
    SystemCallOverride(const SystemCallOverride&) = delete;
    SystemCallOverride& operator=(const SystemCallOverride&) = delete;

    zecmds::os::SystemCalls& calls() { return zecmds::os::systemCalls(); }
    static const zecmds::os::SystemCalls& real() { return zecmds::os::realSystemCalls(); }

private:
    zecmds::os::SystemCalls saved_;
};

} // namespace zecmds_test
