// The pure reply and record functions with arbitrary bytes: reply checks for every count, the
// fixed reply record, the record-start search and record decoding.
#include "record_start_search.hpp"
#include "record_values.hpp"
#include "reply.hpp"

#include <algorithm>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto count = input.ConsumeIntegralInRange<std::size_t>(0, 40);

    // The reply check over exactly the bytes received.
    const std::vector<uint8_t> received =
        input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 64));
    const bool valid = zecmds::ReplyIsValid(received, count);
    require(!valid || (received.size() >= count + 6 && received[0] == 0x90));

    // The same bytes through the 16-byte record.
    zecmds::Reply reply;
    auto buffer = reply.receiveBuffer(count);
    require(buffer.size() <= 16);
    const std::size_t got = std::min(buffer.size(), received.size());
    std::copy_n(received.begin(), got, buffer.begin());
    reply.setReceived(got);
    if (reply.isValidFor(count)) {
        require(count <= 10 && zecmds::ReplyIsValid(std::span{received}.first(got), count));
        (void)reply.value(count);
    }

    // The record-start search over the rest, with read time-outs in between.
    zecmds::RecordStartSearch search;
    std::size_t fed = 0;
    while (search.step() == zecmds::RecordStartSearch::Step::NeedByte && input.remaining_bytes() > 0) {
        const bool timedOut = input.ConsumeIntegralInRange<int>(0, 15) == 0;
        const uint8_t b = input.ConsumeIntegral<uint8_t>();
        search.feed(timedOut ? std::nullopt : std::optional<uint8_t>(b));
        ++fed;
    }
    require(fed <= zecmds::RecordStartSearch::kMaxBytesSearched + 1);

    // Decoding into an exact-size buffer.
    const std::vector<uint8_t> record = input.ConsumeRemainingBytes<uint8_t>();
    auto values = std::make_unique<int16_t[]>(record.size() / 2 + 1);
    zecmds::decodeRecordValues(record, std::span{values.get(), record.size() / 2});
    return 0;
}
