#include "orvex/safe_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace orvex::safe_file {

namespace {

std::string systemReason(int number) {
    return std::error_code(number, std::generic_category()).message();
}

// Closes the descriptor when the function that opened it returns, however it returns.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now: a close can report a write that failed late (a full network disk).
    int close() { return ::close(std::exchange(fd_, -1)); }

private:
    int fd_;
};

// A name beside the target that nobody else uses: made with O_EXCL, which also refuses a link
// planted under that name instead of following it; then the next name is tried.
int createTemporary(const std::filesystem::path& target, const TemporaryNames& names,
                    std::filesystem::path& temporary) {
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        temporary = target;
        temporary.replace_filename("." + target.filename().string() + "." + names() + ".part");
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

std::string randomName() {
    thread_local std::mt19937_64 random{std::random_device{}()};
    return std::to_string(random() % 1'000'000'000);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string& error) {
    // Looked at before it is opened: opening a device can act on it (a serial port raises its
    // modem lines).
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        error = systemReason(errno);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "not a regular file";
        return std::nullopt;
    }
    // And again once open, for what was put in its place meanwhile; without O_NONBLOCK a FIFO put
    // there would hold the open until some writer came.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        error = systemReason(errno);
        return std::nullopt;
    }
    if (::fstat(fd.get(), &status) != 0) {
        error = systemReason(errno);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "not a regular file";
        return std::nullopt;
    }
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        error = tooLarge;
        return std::nullopt;
    }
    // The size can change while reading (a file still being written): the bound is kept by the
    // reads themselves, one byte beyond it telling a file that grew too large.
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (bytes.size() > maxBytes) {
                error = tooLarge;
                return std::nullopt;
            }
            bytes.resize(std::min(maxBytes + 1, std::max<std::size_t>(bytes.size() * 2, 4096)));
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + have, bytes.size() - have);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = systemReason(errno);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        have += static_cast<std::size_t>(got);
    }
    bytes.resize(have);
    return bytes;
}

std::string replaceFile(const std::filesystem::path& path, std::string_view bytes) {
    return replaceFile(path, bytes, randomName);
}

std::string replaceFile(const std::filesystem::path& path, std::string_view bytes,
                        const TemporaryNames& names) {
    if (!path.has_filename()) {
        return systemReason(EISDIR);
    }
    std::filesystem::path temporary;
    Descriptor fd(createTemporary(path, names, temporary));
    if (fd.get() < 0) {
        return systemReason(errno);
    }
    const auto fail = [&temporary](int number) {
        ::unlink(temporary.c_str());
        return systemReason(number);
    };
    // The file replaced keeps its permissions; a new one gets the usual ones (0666 less the umask).
    // A link at the target says nothing about the file that replaces it.
    struct stat old {};
    if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::fchmod(fd.get(), old.st_mode & 07777) != 0) {
        return fail(errno);
    }
    // Flushed before the rename, so that after a crash the name holds the old or the new file.
    if (!writeAll(fd.get(), bytes) || ::fsync(fd.get()) != 0) {
        return fail(errno);
    }
    if (fd.close() != 0) {
        return fail(errno);
    }
    // rename replaces whatever the name is, a link included, without following it.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return fail(errno);
    }
    return {};
}

} // namespace orvex::safe_file
