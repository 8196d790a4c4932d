#include "record_start_search.hpp"

#include "protocol_bytes.hpp"

namespace zecmds {

RecordStartSearch::Step RecordStartSearch::feed(std::optional<uint8_t> byte) {
    if (step_ != Step::NeedByte) {
        return step_;
    }
    switch (expecting_) {
    case Expecting::FirstMark:
        if (!byte) {
            // The read for the second mark is still made once: a silent line costs two time-outs.
            expecting_ = Expecting::LastReadAfterTimeout;
        } else if (*byte == RecordMark) {
            expecting_ = Expecting::SecondMark;
        }
        break;
    case Expecting::SecondMark:
        if (!byte) {
            step_ = Step::Failed;
        } else if (*byte == RecordMark) {
            step_ = Step::Found;
        } else {
            expecting_ = Expecting::FirstMark; // this byte is not looked at again
        }
        break;
    case Expecting::LastReadAfterTimeout:
        step_ = Step::Failed;
        break;
    }
    if (byte && step_ == Step::NeedByte && ++bytesSeen_ >= kMaxBytesSearched) {
        step_ = Step::Failed;
    }
    return step_;
}

} // namespace zecmds
