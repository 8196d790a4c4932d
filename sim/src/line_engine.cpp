#include "line_engine.hpp"

#include "wire_format.hpp"

#include <algorithm>

namespace ze70sim {

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// A lone 0x80 is a sync once the line has stayed quiet after it for two byte times (a frame's bytes
// follow each other without a gap), never under 0.5 ms, and well under the program's 25 ms sync
// time-out.
constexpr microseconds kMinSyncGap{500};
constexpr int kSyncGapBytes = 2;
// An incomplete frame is abandoned after this much quiet.
constexpr milliseconds kMinFrameTimeout{10};
constexpr int kFrameTimeoutBytes = 8;
// Records are prepared this long before the line is free, and bytes go out in chunks this far apart.
constexpr milliseconds kStreamLead{2};
constexpr milliseconds kChunk{1};
// A line held up longer than this (a stopped process) owes no more records than fit in this time.
constexpr milliseconds kLongestBacklog{1000};

constexpr uint64_t kFaultSeedMix = 0x5DEECE66DULL;

double seconds(LineEngine::Duration d) {
    return std::chrono::duration<double>(d).count();
}

// The length of the well-formed frame (or streaming start) that begins at bytes[i]; 0 when none does.
std::size_t frameAt(std::span<const uint8_t> bytes, std::size_t i) {
    const auto rest = bytes.subspan(i);
    if (rest.size() < wire::kFrameOverhead || rest[0] != wire::FrameStart || rest[2] != rest[3]) {
        return 0;
    }
    const auto checksumHolds = [&](std::size_t total) {
        if (total > rest.size()) {
            return false;
        }
        const auto got = static_cast<uint16_t>(rest[total - 2] | (rest[total - 1] << 8));
        return wire::checksum16(rest.first(total - 2)) == got;
    };
    const std::size_t streamTotal = rest[2] + wire::kStreamOverhead;
    if (checksumHolds(streamTotal) && std::all_of(rest.begin() + 2, rest.begin() + wire::kStreamHeader,
                                                  [&](uint8_t b) { return b == rest[2]; })) {
        return streamTotal;
    }
    const std::size_t total = rest[2] + wire::kFrameOverhead;
    return checksumHolds(total) ? total : 0;
}

// The start bytes that a program must have sent alone, waiting for an answer before the next one: a
// start byte followed by another that no well-formed frame explains.
std::vector<std::size_t> loneStartBytes(std::span<const uint8_t> bytes) {
    std::vector<std::size_t> lone;
    std::size_t i = 0;
    while (i + 1 < bytes.size()) {
        if (bytes[i] != wire::FrameStart) {
            ++i;
        } else if (const std::size_t frame = frameAt(bytes, i); frame > 0) {
            i += frame;
        } else {
            if (bytes[i + 1] == wire::FrameStart) {
                lone.push_back(i);
            }
            ++i;
        }
    }
    return lone;
}

} // namespace

LineEngine::LineEngine(const Config& config, std::function<double(Time)> modelClock)
    : electronics_(config), sentLog_(config.sentLogLimit), parser_(kMinSyncGap, kMinFrameTimeout),
      pacer_(config.baud), faults_(config.seed ^ kFaultSeedMix), modelClock_(std::move(modelClock)),
      resetTime_(std::chrono::nanoseconds(static_cast<long long>(config.resetSeconds * 1e9))),
      syncGap_(config.syncGap), answerLatency_(config.answerLatency), baud_(config.baud),
      pacing_(config.pacing), framesLeft_(config.faults.silentAfterFrames),
      dropProbability_(config.faults.dropProbability), corruptProbability_(config.faults.corruptProbability) {
    silent_ = framesLeft_ == 0;
    updateTimings();
}

std::chrono::nanoseconds syncGapAt(std::chrono::microseconds configured, int baud) {
    if (configured.count() > 0) {
        return configured;
    }
    const auto byte = LinePacer(baud).byteTime();
    return std::max<std::chrono::nanoseconds>(kMinSyncGap, kSyncGapBytes * byte);
}

void LineEngine::updateTimings() {
    const auto byte = pacer_.byteTime();
    parser_.setTimings(std::chrono::duration_cast<FrameParser::Duration>(syncGapAt(syncGap_, baud_)),
                       std::max<FrameParser::Duration>(kMinFrameTimeout, kFrameTimeoutBytes * byte));
}

void LineEngine::setBaud(int baud) {
    baud_ = baud;
    pacer_.setBaud(baud);
    updateTimings();
}

void LineEngine::setSilent(bool silent) {
    speaksAgain_ = speaksAgain_ || (silent_ && !silent);
    silent_ = silent;
    if (!silent) {
        framesLeft_ = -1;
    }
}

void LineEngine::setSilentAfterFrames(int frames) {
    framesLeft_ = frames;
    speaksAgain_ = speaksAgain_ || (silent_ && frames != 0);
    silent_ = frames == 0;
}

Counters LineEngine::counters() const {
    Counters c = counters_;
    c.garbageBytes += parser_.garbageBytes();
    c.badFrames = parser_.badFrames();
    return c;
}

void LineEngine::receive(std::span<const uint8_t> bytes, int clientBaud, Time now) {
    const Time previousRead = lastRead_;
    lastRead_ = now;
    counters_.bytesReceived += bytes.size();
    clientBaud_ = clientBaud;
    if (mode_ == Mode::Rebooting) {
        counters_.garbageBytes += bytes.size();
        return;
    }
    if (clientBaud != baud_) {
        // At another speed the bytes reach the electronics as noise; a half-received frame is spoilt too.
        counters_.wrongSpeedBytes += bytes.size();
        parser_.clear();
        return;
    }
    std::size_t first = 0;
    if (streamActive()) {
        const auto stop = std::find(bytes.begin(), bytes.end(), wire::StopByte);
        if (stop == bytes.end()) {
            counters_.garbageBytes += bytes.size();
            return;
        }
        // The first stop byte ends the stream; the rest of the run is garbage in command mode.
        first = static_cast<std::size_t>(stop - bytes.begin()) + 1;
        counters_.garbageBytes += first - 1;
        stopStream(now);
    }
    arrive(bytes.subspan(first), now, previousRead);
}

void LineEngine::arrive(std::span<const uint8_t> bytes, Time readAt, Time previousRead) {
    // One read can hold what the program sent over a long time when this thread ran late: syncs it
    // repeated while no answer came. The line had room for the quiet after each (the time since the
    // last read exceeds the bytes' own line time), so each lone start byte gets it and stays a sync.
    const auto gap = std::chrono::duration_cast<Duration>(syncGapAt(syncGap_, baud_));
    std::vector<std::size_t> lone = loneStartBytes(bytes);
    const auto lineTime =
        static_cast<long>(bytes.size()) * pacer_.byteTime() + static_cast<long>(lone.size()) * gap;
    if (readAt - previousRead < lineTime) {
        lone.clear(); // the bytes came back to back
    }
    Time from = readAt;
    Time last = readAt;
    std::size_t begin = 0;
    const auto arriveUntil = [&](std::size_t end) {
        const auto part = bytes.subspan(begin, end - begin);
        pacer_.arrive(part.size(), from, pacing_, [&](std::size_t i, Time arrival) {
            parser_.push(part[i], arrival);
            last = arrival;
        });
        begin = end;
    };
    for (const std::size_t i : lone) {
        arriveUntil(i + 1);
        from = last + gap;
    }
    arriveUntil(bytes.size());
}

void LineEngine::cutOutput(Time now) {
    out_.clear();
    sentLog_.cut(lastTaken_);
    pacer_.cutOutput(now);
}

void LineEngine::stopStream(Time now) {
    mode_ = Mode::Command;
    ++counters_.streamsStopped;
    cutOutput(now);
}

void LineEngine::lineLost(Time now) {
    if (streamActive()) {
        stopStream(now);
    }
    cutOutput(now);
    parser_.clear();
}

void LineEngine::advance(Time now) {
    if (mode_ == Mode::Rebooting && now >= rebootEnd_) {
        mode_ = Mode::Command;
    }
    while (mode_ == Mode::Command) {
        const std::optional<Request> request = parser_.next(now);
        if (!request) {
            break;
        }
        handle(*request, now);
    }
    if (streamActive()) {
        stream(now);
    }
}

bool LineEngine::mayAnswer(const Request& request) {
    if (silent_) {
        return false;
    }
    if (request.kind != Request::Kind::Sync && framesLeft_ > 0) {
        if (--framesLeft_ == 0) {
            silent_ = true; // this frame is still answered, nothing after it
        }
    }
    return true;
}

void LineEngine::handle(const Request& request, Time now) {
    if (request.kind == Request::Kind::Sync) {
        ++counters_.syncs;
    } else {
        ++counters_.framesReceived;
    }
    if (!mayAnswer(request)) {
        ++counters_.unanswered;
        return;
    }
    // The program sends its next byte after a sync only once it has the answer or has stopped
    // waiting for it. When that byte was already on the line before this answer could go out (this
    // thread ran late), the program no longer waits: answering now would leave a stray byte in
    // front of its next answer. Real electronics answer long before the program gives up.
    if (request.kind == Request::Kind::Sync) {
        if (const auto next = parser_.firstArrival();
            next && *next <= std::max(now, request.arrived + answerLatency_)) {
            ++counters_.staleSyncs;
            return;
        }
    }
    // The electronics answer from the moment the request was on the line, however late this thread.
    const double handledAt = modelClock_(request.arrived);
    const Response response = handler_.handle(request, handledAt);
    if (response.write) {
        writes_.push_back(*response.write);
    }
    if (response.kind == Response::Kind::Acknowledge) {
        ++counters_.acknowledges;
    } else if (response.kind == Response::Kind::Reply) {
        ++counters_.replies;
    }
    SentItem item;
    item.kind = response.kind == Response::Kind::Reply ? SentItem::Kind::Reply : SentItem::Kind::Acknowledge;
    item.command = request.command;
    item.request = request.payload;
    item.bytes = response.bytes;
    item.sampledSeconds = handledAt;
    if (response.kind == Response::Kind::Reply && item.bytes.size() > wire::kFrameOverhead) {
        const auto data = std::span(item.bytes).subspan(4, item.bytes.size() - wire::kFrameOverhead);
        for (std::size_t i = 0; i < data.size(); i += 2) {
            item.values.push_back(
                static_cast<uint16_t>(data[i] | (i + 1 < data.size() ? data[i + 1] << 8 : 0)));
        }
    }
    fillTruth(item, handledAt);
    if (response.next == Response::Next::Streaming && dropStreamAcknowledge_) {
        dropStreamAcknowledge_ = false;
        counters_.droppedBytes += response.bytes.size();
        for (std::size_t i = 0; i < item.bytes.size(); ++i) {
            item.faults.push_back(SentFault{static_cast<uint16_t>(i), true, item.bytes[i], 0});
        }
        const Time at = request.arrived + answerLatency_;
        item.seconds = item.endSeconds = handledAt + seconds(answerLatency_);
        sentLog_.add(std::move(item), {at});
    } else if (!item.bytes.empty()) {
        send(std::move(item), request.arrived, handledAt, answerLatency_, pacing_);
    }

    switch (response.next) {
    case Response::Next::CommandMode:
        break;
    case Response::Next::Streaming:
    case Response::Next::Points:
        mode_ = response.next == Response::Next::Streaming ? Mode::Streaming : Mode::Points;
        streamList_ =
            response.next == Response::Next::Streaming
                ? response.streamList
                : std::vector<uint8_t>(CommandHandler::kPointList.begin(), CommandHandler::kPointList.end());
        streamCommand_ = request.command;
        ++counters_.streamsStarted;
        parser_.clear();
        // The records follow the acknowledge, however long the line has been quiet before it.
        pacer_.cutOutput(std::max(pacer_.outputFree(), request.arrived + answerLatency_));
        break;
    case Response::Next::Reboot:
        mode_ = Mode::Rebooting;
        rebootEnd_ = now + resetTime_;
        electronics_.softwareReset(modelClock_(now));
        ++counters_.resets;
        parser_.clear();
        break;
    }
}

void LineEngine::fillTruth(SentItem& item, double t) const {
    const EncoderModel& model = electronics_.model();
    item.positionPeriods = model.position(t);
    item.velocity = model.velocity(t);
    const ChannelAmplitudes a = model.amplitudes(t);
    item.levelX = a.x;
    item.levelY = a.y;
    item.counts = electronics_.positionCounts(t);
}

void LineEngine::send(SentItem item, Time from, double fromSeconds, Duration delay, bool paced) {
    const Time earliest = from + delay;
    std::vector<Time> dues;
    dues.reserve(item.bytes.size());
    pacer_.send(item.bytes.size(), earliest, paced, [&](std::size_t i, Time due) {
        dues.push_back(due);
        uint8_t b = item.bytes[i];
        if (dropProbability_ > 0.0 && faults_.uniform() < dropProbability_) {
            ++counters_.droppedBytes; // the byte's time on the line passes all the same
            item.faults.push_back(SentFault{static_cast<uint16_t>(i), true, b, 0});
            return;
        }
        if (corruptProbability_ > 0.0 && faults_.uniform() < corruptProbability_) {
            const uint8_t original = b;
            b = static_cast<uint8_t>(b ^ (1u << static_cast<unsigned>(faults_.uniform() * 8.0)));
            ++counters_.corruptedBytes;
            item.faults.push_back(SentFault{static_cast<uint16_t>(i), false, original, b});
        }
        out_.push_back(Outgoing{b, due});
    });
    if (dues.empty()) {
        return;
    }
    // Model times from the one reading of the model clock at `from`: a test's clock may count calls.
    const Time start = paced ? dues.front() - pacer_.byteTime() : dues.front();
    item.seconds = fromSeconds + seconds(start - from);
    item.endSeconds = fromSeconds + seconds(dues.back() - from);
    sentLog_.add(std::move(item), std::move(dues));
}

void LineEngine::stream(Time now) {
    if (silent_) {
        return; // silent electronics send no records; once they speak again, records follow from then on
    }
    if (speaksAgain_) {
        speaksAgain_ = false;
        pacer_.cutOutput(std::max(pacer_.outputFree(), now));
    }
    // The electronics send one record after the other without a gap, each holding the values of the
    // moment it goes out. When this thread was held up, the records it owes the line are made now,
    // back to back from where the line stood, as a real line would have carried them: restarting the
    // line at `now` would hand the program neighbouring records that lie far apart in time.
    if (pacer_.outputFree() + kLongestBacklog < now) {
        pacer_.cutOutput(now - kLongestBacklog);
    }
    while (pacer_.outputFree() <= now + kStreamLead) {
        const Time goesOut = pacer_.outputFree();
        const double sampledAt = modelClock_(goesOut);
        SentItem item;
        item.kind = SentItem::Kind::Record;
        item.command = streamCommand_;
        item.registers = streamList_;
        item.values = electronics_.readList(streamList_, sampledAt);
        item.bytes = wire::record(item.values);
        item.sampledSeconds = sampledAt;
        fillTruth(item, sampledAt);
        send(std::move(item), goesOut, sampledAt, Duration::zero(), true);
        ++counters_.records;
    }
}

std::vector<uint8_t> LineEngine::takeDue(Time now) {
    std::vector<uint8_t> due;
    while (!out_.empty() && out_.front().due <= now) {
        due.push_back(out_.front().byte);
        out_.pop_front();
    }
    if (!due.empty()) {
        lastFlush_ = now;
        counters_.bytesSent += due.size();
    }
    lastTaken_ = std::max(lastTaken_, now);
    sentLog_.sentUntil(now);
    return due;
}

std::optional<LineEngine::Time> LineEngine::nextWake() const {
    std::optional<Time> wake;
    const auto consider = [&](Time t) {
        if (!wake || t < *wake) {
            wake = t;
        }
    };
    if (!out_.empty()) {
        // Small chunks: wait for the next byte, but gather what falls due within a chunk's time.
        consider(std::max(out_.front().due, std::min(lastFlush_ + kChunk, out_.back().due)));
    }
    if (mode_ == Mode::Rebooting) {
        consider(rebootEnd_);
    } else if (streamActive() && !silent_) {
        consider(pacer_.outputFree() - kStreamLead);
    } else if (const auto deadline = parser_.deadline()) {
        consider(*deadline);
    }
    return wake;
}

} // namespace ze70sim
