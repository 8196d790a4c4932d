// A cable with a tap between the link and the simulated electronics: a pseudo-terminal published in the
// simulator's port map as a port of its own, whose bytes are passed to and from the simulator's port as
// they come. The test can change the values of streamed records on their way to the link, and hold back
// request frames on their way to the electronics: faults of a real line that the simulator never makes
// on its own, at the moment the test chooses. Bytes from the link are taken apart by the protocol
// (syncs, request frames, stop bytes), however the reads happen to cut them.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orvex::test {

class LineTap {
public:
    // Changes the values of one streamed record; `index` counts the records of the current stream
    // from 0. Runs on the tap's own thread.
    using RecordEdit = std::function<void(int index, std::vector<uint16_t>& values)>;
    // Whether a request frame from the link (a lone sync byte is no frame) reaches the electronics;
    // `index` counts the frames from 0 since the filter was set. Runs on the tap's own thread.
    using RequestFilter = std::function<bool(int index, const std::vector<uint8_t>& frame)>;

    // Publishes COM `port` next to the simulator's entry `electronicsPort` and starts passing bytes.
    LineTap(int port, const std::filesystem::path& electronicsPort);
    ~LineTap(); // ends the thread and removes the published entry
    LineTap(const LineTap&) = delete;
    LineTap& operator=(const LineTap&) = delete;

    // The byte of an edited record's values to lose on the line (0 .. 2 * valueCount - 1), or -1 for
    // none; `index` as for RecordEdit. Runs on the tap's own thread.
    using ByteLoss = std::function<int(int index)>;

    // Records of `valueCount` values from the next stream on go through `edit`.
    void editRecords(int valueCount, RecordEdit edit);
    // After its edit, a record loses the byte `loss` names.
    void loseBytes(ByteLoss loss);
    void filterRequests(RequestFilter filter);

    // Records of the current (or last) stream passed to the link, and frames held back so far.
    int records() const { return records_.load(); }
    int heldBack() const { return heldBack_.load(); }

private:
    using Clock = std::chrono::steady_clock;

    void run();
    void fromLink(const uint8_t* bytes, std::size_t count, Clock::time_point now);
    // Passes on every sync, frame and byte the link's bytes so far make; an incomplete frame waits.
    void parseFromLink(Clock::time_point now);
    // Passes on the first `count` bytes from the link unchanged.
    void passFromLink(std::size_t count);
    void requestFrame(std::size_t size);
    // How long the poll may wait before an incomplete frame must be judged.
    int pollWaitMicroseconds(Clock::time_point now) const;
    void fromElectronics(const uint8_t* bytes, std::size_t count);
    void followTheLinksLineSpeed();

    std::filesystem::path entry_;
    int master_ = -1;      // our end of the link's pseudo-terminal
    int slave_ = -1;       // held open so the line never hangs up between the link's opens
    int electronics_ = -1; // the simulator's port, opened as its client
    int wake_[2] = {-1, -1};
    unsigned mirroredSpeed_ = 0;

    std::mutex mutex_; // guards the edit and the filter
    int valueCount_ = 0;
    RecordEdit edit_;
    ByteLoss loss_;
    RequestFilter filter_;
    int framesFiltered_ = 0;

    // The stream as it passes: off, looking for the 0xFF 0xFF that starts a record, or in a record.
    enum class Stream { Off, Seeking, InRecord };
    Stream stream_ = Stream::Off;
    bool sawFF_ = false;
    std::vector<uint8_t> record_;
    std::atomic<int> records_{0};
    std::atomic<int> heldBack_{0};

    std::vector<uint8_t> fromLink_; // not yet taken apart
    Clock::time_point lastFromLink_{};

    std::vector<uint8_t> toLink_;
    std::vector<uint8_t> toElectronics_;
    std::thread thread_;
};

} // namespace orvex::test
