/*
 * A second thread waits for the stop signal or the deadline, whichever comes first, and only after
 * the deadline opens the FIFO for writing, which releases a blocked reader.
 */
#include "support/fifo_deadline.h"

#include <fcntl.h>
#include <unistd.h>

namespace orvex::test {

FifoDeadline::FifoDeadline(std::filesystem::path fifo, std::chrono::seconds deadline)
    : freed_(std::async(std::launch::async, [fifo = std::move(fifo), deadline, stop = stop_.get_future()] {
          if (stop.wait_for(deadline) != std::future_status::timeout) {
              return false;
          }
          // Succeeds only while a reader has the FIFO open, that is, while one waits.
          const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
          if (fd < 0) {
              return false;
          }
          ::close(fd);
          return true;
      })) {}

FifoDeadline::~FifoDeadline() {
    finish();
}

bool FifoDeadline::finish() {
    if (!finished_) {
        // A promise can be set only once, so this flag lets the destructor call finish() after the
        // test has.
        finished_ = true;
        stop_.set_value();
        result_ = freed_.get();
    }
    return result_;
}

} // namespace orvex::test
