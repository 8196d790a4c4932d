#include "frame_parser.hpp"

#include "wire_format.hpp"

#include <algorithm>

namespace ze70sim {

FrameParser::FrameParser(Duration syncGap, Duration frameTimeout)
    : syncGap_(syncGap), frameTimeout_(frameTimeout) {}

void FrameParser::setTimings(Duration syncGap, Duration frameTimeout) {
    syncGap_ = syncGap;
    frameTimeout_ = frameTimeout;
}

void FrameParser::push(uint8_t byte, Time arrival) {
    bytes_.push_back(Received{byte, arrival});
    if (arrival > lastArrival_) {
        lastArrival_ = arrival;
    }
}

void FrameParser::clear() {
    garbage_ += bytes_.size();
    bytes_.clear();
}

void FrameParser::dropFront(std::size_t count) {
    for (std::size_t i = 0; i < count && !bytes_.empty(); ++i) {
        bytes_.pop_front();
    }
}

std::vector<uint8_t> FrameParser::takeFront(std::size_t count) {
    std::vector<uint8_t> frame;
    frame.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        frame.push_back(bytes_.front().byte);
        bytes_.pop_front();
    }
    return frame;
}

bool FrameParser::syncByArrivals() const {
    if (bytes_.size() < 2) {
        return false;
    }
    const Duration gap = bytes_[1].arrival - bytes_[0].arrival;
    // Every request starts with a start byte: quiet and then another start byte is a sync and the next
    // request. Quiet and then any other byte is a frame the host handed over in parts, unless the
    // quiet was as long as the frame time-out.
    return gap >= frameTimeout_ || (gap >= syncGap_ && bytes_[1].byte == wire::FrameStart);
}

bool FrameParser::gapWithin(std::size_t count, Duration d) const {
    for (std::size_t i = 1; i < count && i < bytes_.size(); ++i) {
        if (bytes_[i].arrival - bytes_[i - 1].arrival >= d) {
            return true;
        }
    }
    return false;
}

std::optional<Request> FrameParser::next(Time now) {
    std::optional<Request> out;
    while (!bytes_.empty()) {
        if (parseFront(now, out) != Step::Retry) {
            break;
        }
    }
    return out;
}

std::optional<FrameParser::Time> FrameParser::deadline() const {
    if (bytes_.empty()) {
        return std::nullopt;
    }
    // Decided by the arrivals alone: garbage, a start byte with quiet after it, a stalled frame.
    if (bytes_.front().byte != wire::FrameStart ||
        gapWithin(std::min<std::size_t>(2, bytes_.size()), syncGap_) ||
        gapWithin(bytes_.size(), frameTimeout_)) {
        return lastArrival_;
    }
    return lastArrival_ + (bytes_.size() == 1 ? syncGap_ : frameTimeout_);
}

FrameParser::Step FrameParser::parseFront(Time now, std::optional<Request>& out) {
    if (at(0) != wire::FrameStart) {
        ++garbage_;
        dropFront(1);
        return Step::Retry;
    }
    // An incomplete frame that has been quiet too long: give up its start byte and look again.
    const auto abandon = [&] {
        ++garbage_;
        dropFront(1);
        return Step::Retry;
    };
    const std::size_t size = bytes_.size();
    // Quiet after a lone start byte makes it a sync; so does quiet before the next request.
    if ((size == 1 && quietFor(now, syncGap_)) || syncByArrivals()) {
        const Time arrived = bytes_.front().arrival;
        dropFront(1);
        out = Request{Request::Kind::Sync, 0, {}, arrived};
        return Step::Done;
    }
    if (size == 1) {
        return Step::Wait;
    }
    // A frame's bytes follow each other: a pause as long as the frame time-out inside it ends it.
    const auto stalled = [&](std::size_t count) {
        return gapWithin(std::min(count, size), frameTimeout_) ||
               (size < count && quietFor(now, frameTimeout_));
    };
    if (size < 4) {
        return stalled(4) ? abandon() : Step::Wait;
    }
    const uint8_t command = at(1);
    const uint8_t length = at(2);
    if (at(3) != length) {
        ++badFrames_;
        dropFront(1);
        return Step::Retry;
    }

    const bool streamCapable = command == wire::cmd::EncoderSignal || command == wire::cmd::ZqbStream;
    if (streamCapable) {
        if (size < wire::kStreamHeader && !stalled(wire::kStreamHeader)) {
            return Step::Wait; // not yet known whether this is a streaming start
        }
        bool sixEqual = size >= wire::kStreamHeader;
        for (std::size_t i = 3; sixEqual && i < wire::kStreamHeader; ++i) {
            sixEqual = at(i) == length;
        }
        if (sixEqual) {
            const std::size_t total = length + wire::kStreamOverhead;
            if (stalled(total)) {
                return abandon();
            }
            if (size < total) {
                return Step::Wait;
            }
            const Time arrived = bytes_[total - 1].arrival;
            const std::vector<uint8_t> frame = takeFront(total);
            const uint16_t expected = wire::checksum16(std::span(frame).first(total - 2));
            const auto got = static_cast<uint16_t>(frame[total - 2] | (frame[total - 1] << 8));
            if (expected != got) {
                ++badFrames_;
                return Step::Retry;
            }
            out =
                Request{Request::Kind::StreamStart, command,
                        std::vector<uint8_t>(frame.begin() + wire::kStreamHeader, frame.end() - 2), arrived};
            return Step::Done;
        }
    }

    const std::size_t total = length + wire::kFrameOverhead;
    if (stalled(total)) {
        return abandon();
    }
    if (size < total) {
        return Step::Wait;
    }
    const Time arrived = bytes_[total - 1].arrival;
    const std::vector<uint8_t> frame = takeFront(total);
    const uint16_t expected = wire::checksum16(std::span(frame).first(total - 2));
    const auto got = static_cast<uint16_t>(frame[total - 2] | (frame[total - 1] << 8));
    if (expected != got) {
        ++badFrames_;
        return Step::Retry;
    }
    out = Request{Request::Kind::Frame, command, std::vector<uint8_t>(frame.begin() + 4, frame.end() - 2),
                  arrived};
    return Step::Done;
}

} // namespace ze70sim
