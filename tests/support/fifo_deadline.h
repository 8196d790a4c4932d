// A test that reads a FIFO expects the read to refuse it at once. Should the read wait for a writer
// after all, this opens the FIFO's other end once the deadline has passed, so the test fails
// instead of hanging.
#pragma once

#include <chrono>
#include <filesystem>
#include <future>

namespace orvex::test {

class FifoDeadline {
public:
    explicit FifoDeadline(std::filesystem::path fifo,
                          std::chrono::seconds deadline = std::chrono::seconds(10));
    ~FifoDeadline();
    FifoDeadline(const FifoDeadline&) = delete;
    FifoDeadline& operator=(const FifoDeadline&) = delete;

    // Ends the watch; true when a read had to be freed (it waited for a writer).
    bool finish();

private:
    std::promise<void> stop_;
    std::future<bool> freed_;
    bool finished_ = false;
    bool result_ = false;
};

} // namespace orvex::test
