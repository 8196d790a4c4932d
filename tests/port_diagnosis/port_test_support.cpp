/*
 * Sets up and undoes the surroundings of a port test through object lifetimes: constructors
 * redirect the configuration folder or claim a device, and destructors restore the variable,
 * delete the folder or release the device.
 */
#include "port_test_support.h"

#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace port_test {

namespace fs = std::filesystem;

ConfigHome::ConfigHome(bool withPortMap) {
    std::string pattern = (fs::temp_directory_path() / "orvex-ports-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so the pattern holds the path
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
        previous_ = old;
    }
    ::setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
    if (withPortMap) {
        fs::create_directories(portMap());
    }
}

ConfigHome::~ConfigHome() {
    if (previous_) {
        ::setenv("XDG_CONFIG_HOME", previous_->c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void ConfigHome::link(int port, const fs::path& target) const {
    fs::create_symlink(target, portMap() / ("com" + std::to_string(port)));
}

HeldDevice::HeldDevice(const std::string& device) {
    fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        return;
    }
    ::ioctl(fd_, TIOCEXCL);
    // LOCK_NB fails at once instead of waiting for another holder; held() then returns false.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

HeldDevice::~HeldDevice() {
    if (fd_ >= 0) {
        ::ioctl(fd_, TIOCNXCL);
        ::close(fd_);
    }
}

} // namespace port_test
