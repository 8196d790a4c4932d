// USB serial adapters hold received bytes until their latency timer runs out (16 ms on common chips),
// which costs every request/answer turn that much. Where the driver offers it, the port asks for low
// latency while it is open and gives the device back as it found it.
#pragma once

namespace zecmds::os {

// Sets low latency on the open device `fd`; true when this call switched it on, so that
// restoreLatency() must switch it off again. Devices without the setting (a pseudo-terminal), or
// refusing it, are left as they are: that is no failure.
bool enableLowLatency(int fd);

// Switches low latency off again on `fd` after enableLowLatency() switched it on; failures are ignored.
void restoreLatency(int fd);

} // namespace zecmds::os
