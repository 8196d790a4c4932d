// Feeds the simulator's frame parser arbitrary bytes at an arbitrary pace, as a program (or a noisy
// line) could send them. Beyond not crashing, it checks that every request it yields is whole (a
// sync carries nothing, a frame or streaming start no more than its one length byte allows, a
// streaming start only for the two streaming commands), that none is yielded before its last byte
// arrived, and that once the line falls quiet past every deadline the parser holds no byte: a
// stuck byte would leave the simulated electronics deaf to the program.
#include "frame_parser.hpp"
#include "wire_format.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <optional>

namespace {

using ze70sim::FrameParser;
using ze70sim::Request;
using namespace std::chrono_literals;

// The simulator's shortest sync gap and frame time-out (at 38400 baud it uses these).
constexpr auto kSyncGap = 500us;
constexpr auto kFrameTimeout = 10ms;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkRequest(const Request& request, FrameParser::Time now) {
    check(request.arrived <= now);
    switch (request.kind) {
    case Request::Kind::Sync:
        check(request.command == 0 && request.payload.empty());
        break;
    case Request::Kind::Frame:
        check(request.payload.size() <= 255);
        break;
    case Request::Kind::StreamStart:
        check(request.command == ze70sim::wire::cmd::EncoderSignal ||
              request.command == ze70sim::wire::cmd::ZqbStream);
        check(request.payload.size() <= 255);
        break;
    }
}

// Takes every request the bytes so far make at `now`; returns how many.
std::size_t drain(FrameParser& parser, FrameParser::Time now) {
    std::size_t taken = 0;
    while (const std::optional<Request> request = parser.next(now)) {
        checkRequest(*request, now);
        ++taken;
    }
    return taken;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    FrameParser parser(kSyncGap, kFrameTimeout);
    FrameParser::Time now{};
    std::size_t pushed = 0;
    std::size_t requests = 0;
    while (input.remaining_bytes() > 0) {
        // Each byte after a pause of 0 to 15 ms, in 0.1 ms steps: around both the sync gap and the
        // frame time-out.
        now += input.ConsumeIntegralInRange<int>(0, 150) * 100us;
        // The simulator wakes at the parser's deadline when it falls before the next byte.
        if (const std::optional<FrameParser::Time> deadline = parser.deadline();
            deadline && *deadline < now) {
            requests += drain(parser, *deadline);
        }
        parser.push(input.ConsumeIntegral<uint8_t>(), now);
        ++pushed;
        if (input.ConsumeBool()) {
            requests += drain(parser, now);
        }
    }
    // Quiet for a frame time-out after the last byte: whatever is pending must now resolve into
    // requests or garbage at once.
    now += kFrameTimeout;
    const std::optional<FrameParser::Time> deadline = parser.deadline();
    check(parser.idle() || (deadline && *deadline <= now));
    requests += drain(parser, now);
    check(parser.idle());
    check(!parser.deadline().has_value());
    // A sync takes one byte, any other request at least four.
    check(requests <= pushed);
    return 0;
}
