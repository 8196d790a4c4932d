// A device held as another program holds it: the port tests' picture of a port already in use.
#pragma once

#include <string>

namespace orvex::test {

// Holds a device as the library holds a port it opens (exclusive mode and a lock).
class HeldDevice {
public:
    explicit HeldDevice(const std::string& device);
    ~HeldDevice();
    HeldDevice(const HeldDevice&) = delete;
    HeldDevice& operator=(const HeldDevice&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace orvex::test
