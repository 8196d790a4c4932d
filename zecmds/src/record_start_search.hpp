// The search for the start of a streamed record (two consecutive FF bytes), fed one read at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zecmds {

class RecordStartSearch {
public:
    enum class Step { NeedByte, Found, Failed };

    // A stream always carries a record start within a record's length; a line that delivers this
    // many bytes without one carries no records (wrong speed, noise) and fails the search.
    static constexpr std::size_t kMaxBytesSearched = 1024;

    // Takes the result of one one-byte read: the byte, or none when the read time-out passed.
    Step feed(std::optional<uint8_t> byte);
    Step step() const { return step_; }

private:
    enum class Expecting { FirstMark, SecondMark, LastReadAfterTimeout };

    Step step_ = Step::NeedByte;
    Expecting expecting_ = Expecting::FirstMark;
    std::size_t bytesSeen_ = 0;
};

} // namespace zecmds
