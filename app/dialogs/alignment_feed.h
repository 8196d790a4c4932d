// What the Alignment window reads: the records the displays' rings already hold, taken only when
// the rings may be read. The electronics link allows that while no thread runs, or inside a thread's
// hand-over to the window. So the feed sits between the acquisition threads and the real plots,
// forwards every call, and takes a waiting request's records during the next hand-over of a thread
// that writes one of the rings read here. Nothing is ever asked of the electronics.
#pragma once

#include "eval/alignment/records.h"
#include "link/data_set.h"
#include "link/encoder_plot.h"
#include "link/status_display.h"
#include "link/strength_graph.h"

#include <QDateTime>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvex::link {
class ElectronicsLink;
class Measurement;
} // namespace orvex::link

namespace orvex::dialogs {}

namespace orvex::dialogs {

// The display whose thread handed over last: where the newest signal is.
enum class NewestSignal { None, Status, Encoder, Strength };

// The records of one read, oldest first.
struct AlignmentRecords {
    bool haveLink = false;
    NewestSignal newest = NewestSignal::None;
    // The Status and Setup display's newest signal level, % of full scale.
    std::optional<double> statusLevel;
    // The newest encoder-signal records before the figure's newest point: live, the ring's newest;
    // in a replay, the sample being drawn. A loaded file's records all, outside a replay.
    std::vector<alignment::EncoderRecord> encoder;
    std::vector<alignment::StrengthRecord> strength; // every sample the ring holds
};

class AlignmentFeed {
public:
    using LinkSource = std::function<link::ElectronicsLink*()>;
    using Delivery = std::function<void(const AlignmentRecords&)>;

    // `encoderPlot`, `strengthGraph` and `status` (may be null) receive every call; `link` gives the
    // link whose rings are read (null during a search).
    AlignmentFeed(link::EncoderPlot* encoderPlot, link::StrengthGraph* strengthGraph,
                  link::StatusDisplay* status, LinkSource link);
    ~AlignmentFeed();
    AlignmentFeed(const AlignmentFeed&) = delete;
    AlignmentFeed& operator=(const AlignmentFeed&) = delete;

    // What the threads draw into (give these to the link instead of the real plots).
    link::EncoderPlot* encoderPlot();
    link::StrengthGraph* strengthGraph();
    link::StatusDisplay* statusDisplay();

    // Where the records of a request go (window thread).
    void setDelivery(Delivery delivery) { delivery_ = std::move(delivery); }

    // Asks for the records: delivered at once when the rings may be read now, otherwise during the
    // next hand-over of the thread writing them. A second request before then is the same request.
    void request();
    bool requestWaiting() const { return waiting_; }

    // For a link that keeps no measurements: what the encoder-signal and signal-strength rings held
    // at the last delivery, each as a measurement (null before one). Asks for the next delivery.
    std::shared_ptr<const link::Measurement> ringMeasurement(link::DataSet kind);

private:
    class EncoderTap;
    class StrengthTap;
    class StatusTap;
    enum class Writer { None, Encoder, Strength };

    // A thread of the given data set was created (the window side is cleared from its constructor).
    void threadCreated(Writer writer);
    // A hand-over of the writer's thread: the rings stand still; `encoderEnd` is the slot after the
    // figure's newest point, or -1 for the ring's write index.
    void handOver(Writer writer, int encoderEnd);
    // Whether the rings may be read outside a hand-over now.
    bool readableNow(link::ElectronicsLink& link);
    void deliver(link::ElectronicsLink* link, int encoderEnd);
    std::shared_ptr<const link::Measurement> statusMeasurement();

    std::unique_ptr<EncoderTap> encoderTap_;
    std::unique_ptr<StrengthTap> strengthTap_;
    std::unique_ptr<StatusTap> statusTap_;
    LinkSource link_;
    Delivery delivery_;
    bool waiting_ = false;
    Writer writer_ = Writer::None; // the ring writer created last, until it is known to have ended
    bool writerHandedOver_ = false;
    NewestSignal newest_ = NewestSignal::None;
    std::optional<double> statusLevel_;
    std::array<std::shared_ptr<const link::Measurement>, link::kDataSetCount> ringMeasurements_{};
    // When the acquisition writing each ring began (the start of its measurement), and how many
    // records the ring held at the last delivery.
    std::array<QDateTime, link::kDataSetCount> ringStarts_{};
    std::array<int, link::kDataSetCount> ringCounts_{};
    std::array<bool, link::kDataSetCount> ringLoaded_{};
};

} // namespace orvex::dialogs
