#include "dialogs/alignment_feed.h"

#include "dialogs/report/ring_measurement.h"
#include "eval/alignment/ring_records.h"
#include "link/electronics_link.h"

namespace orvex::dialogs {

class AlignmentFeed::EncoderTap final : public link::EncoderPlot {
public:
    EncoderTap(AlignmentFeed& feed, link::EncoderPlot* plot) : feed_(feed), plot_(plot) {}

    void ClearEncoderPlot() override {
        feed_.threadCreated(Writer::Encoder);
        if (plot_ != nullptr) {
            plot_->ClearEncoderPlot();
        }
    }
    void PlotEncoderSample(bool erase, uint16_t xAD, uint16_t yAD, uint16_t magnitude, uint16_t angle,
                           float elapsed) override {
        if (plot_ != nullptr) {
            plot_->PlotEncoderSample(erase, xAD, yAD, magnitude, angle, elapsed);
        }
        if (!erase) {
            // A replay draws the sample at its replay index: the figure ends there.
            if (link::ElectronicsLink* link = feed_.link_()) {
                feed_.handOver(Writer::Encoder, link->encoderSignalRing().state.replayIndex + 1);
            }
        }
    }
    void PlotEncoderBatch(bool erase, const link::EncoderBatch& draw, const link::EncoderBatch& eraseSamples,
                          float elapsed) override {
        if (plot_ != nullptr) {
            plot_->PlotEncoderBatch(erase, draw, eraseSamples, elapsed);
        }
        feed_.handOver(Writer::Encoder, -1);
    }

private:
    AlignmentFeed& feed_;
    link::EncoderPlot* plot_;
};

class AlignmentFeed::StrengthTap final : public link::StrengthGraph {
public:
    StrengthTap(AlignmentFeed& feed, link::StrengthGraph* graph) : feed_(feed), graph_(graph) {}

    void ClearGraph() override {
        // From the thread's constructor and, while it runs, from a hand-over: either way its thread.
        feed_.threadCreated(Writer::Strength);
        if (graph_ != nullptr) {
            graph_->ClearGraph();
        }
    }
    void ShowPositionScale(float minimum, float maximum) override {
        if (graph_ != nullptr) {
            graph_->ShowPositionScale(minimum, maximum);
        }
    }
    void PlotStrengthSample(int32_t position, uint32_t xAD, uint32_t yAD, float elapsed, int32_t maximum,
                            int32_t minimum, int32_t& height) override {
        if (graph_ != nullptr) {
            graph_->PlotStrengthSample(position, xAD, yAD, elapsed, maximum, minimum, height);
        }
        feed_.handOver(Writer::Strength, -1);
    }
    void RedrawStrengthTrace(std::span<const int32_t> positions, int32_t maximum, int32_t minimum, int n,
                             std::span<const int32_t> heights) override {
        if (graph_ != nullptr) {
            graph_->RedrawStrengthTrace(positions, maximum, minimum, n, heights);
        }
    }

private:
    AlignmentFeed& feed_;
    link::StrengthGraph* graph_;
};

// The status polling thread's samples carry the signal level the gauge shows; the window takes it
// from there instead of reading the Status and Setup ring the thread writes.
class AlignmentFeed::StatusTap final : public link::StatusDisplay {
public:
    StatusTap(AlignmentFeed& feed, link::StatusDisplay* display) : feed_(feed), display_(display) {}

    void EvaluateStatus(int32_t position, float level, uint16_t status, float elapsed, bool replay,
                        bool valid) override {
        if (display_ != nullptr) {
            display_->EvaluateStatus(position, level, status, elapsed, replay, valid);
        }
        if (valid) {
            // A quarter of the mean A/D vector length over the last four samples.
            feed_.statusLevel_ = alignment::percentOfFullScale(4.0 * static_cast<double>(level));
            auto& start = feed_.ringStarts_[static_cast<std::size_t>(link::DataSet::SetupStatus)];
            if (feed_.newest_ != NewestSignal::Status || !start.isValid()) {
                start = QDateTime::currentDateTime();
            }
            feed_.newest_ = NewestSignal::Status;
        }
    }

private:
    AlignmentFeed& feed_;
    link::StatusDisplay* display_;
};

AlignmentFeed::AlignmentFeed(link::EncoderPlot* encoderPlot, link::StrengthGraph* strengthGraph,
                             link::StatusDisplay* status, LinkSource link)
    : encoderTap_(std::make_unique<EncoderTap>(*this, encoderPlot)),
      strengthTap_(std::make_unique<StrengthTap>(*this, strengthGraph)),
      statusTap_(std::make_unique<StatusTap>(*this, status)), link_(std::move(link)) {}

AlignmentFeed::~AlignmentFeed() = default;

link::EncoderPlot* AlignmentFeed::encoderPlot() {
    return encoderTap_.get();
}

link::StrengthGraph* AlignmentFeed::strengthGraph() {
    return strengthTap_.get();
}

link::StatusDisplay* AlignmentFeed::statusDisplay() {
    return statusTap_.get();
}

void AlignmentFeed::request() {
    link::ElectronicsLink* link = link_();
    if (link == nullptr || readableNow(*link)) {
        waiting_ = false;
        deliver(link, -1);
        return;
    }
    waiting_ = true;
}

void AlignmentFeed::threadCreated(Writer writer) {
    writer_ = writer;
    writerHandedOver_ = false;
}

void AlignmentFeed::handOver(Writer writer, int encoderEnd) {
    newest_ = writer == Writer::Encoder ? NewestSignal::Encoder : NewestSignal::Strength;
    if (writer == writer_) {
        writerHandedOver_ = true;
    }
    if (waiting_) {
        waiting_ = false;
        deliver(link_(), encoderEnd);
    }
}

bool AlignmentFeed::readableNow(link::ElectronicsLink& link) {
    // The link marks a thread running before it starts it, and the thread clears the mark after its
    // last write: read from this thread, a false means no thread writes.
    if (!link.IsAcquiring()) {
        writer_ = Writer::None;
        return true;
    }
    if (writer_ == Writer::None) {
        return true; // the thread running writes neither ring (status, position, register reads)
    }
    // A writer that has handed over once has set its ring's active mark; once that is clear again it
    // has ended, and the thread running now is another one.
    const link::RingState& state =
        writer_ == Writer::Encoder ? link.encoderSignalRing().state : link.signalStrengthRing().state;
    if (writerHandedOver_ && !state.threadActive.load()) {
        writer_ = Writer::None;
        return true;
    }
    return false;
}

std::shared_ptr<const link::Measurement> AlignmentFeed::ringMeasurement(link::DataSet kind) {
    if (!waiting_) {
        request();
    }
    if (kind == link::DataSet::SetupStatus) {
        return statusMeasurement();
    }
    return ringMeasurements_[static_cast<std::size_t>(kind)];
}

std::shared_ptr<const link::Measurement> AlignmentFeed::statusMeasurement() {
    if (!statusLevel_) {
        return nullptr;
    }
    return report::levelMeasurement(*statusLevel_,
                                    ringStarts_[static_cast<std::size_t>(link::DataSet::SetupStatus)],
                                    newest_ == NewestSignal::Status);
}

void AlignmentFeed::deliver(link::ElectronicsLink* link, int encoderEnd) {
    if (link != nullptr) {
        // The rings stand still now: taken whole, each record at its time from the first.
        report::RingOrigin origin;
        origin.live = link->IsAcquiring() || !link->encoderSignalRing().state.loadedFromFile;
        origin.source = QStringLiteral("COM%1").arg(link->PortNumber());
        const auto take = [&](link::DataSet kind, const auto& ring) {
            auto& kept = ringMeasurements_[static_cast<std::size_t>(kind)];
            const int count = ring.state.ringFull ? std::decay_t<decltype(ring)>::N : ring.state.writeIndex;
            if (count == 0) {
                kept.reset();
                return;
            }
            // A ring that holds other records than before (fewer, or loaded anew) began a new
            // acquisition: its measurement starts now, less the time its records span when live.
            const auto k = static_cast<std::size_t>(kind);
            if (!ringStarts_[k].isValid() || count < ringCounts_[k] ||
                ring.state.loadedFromFile != ringLoaded_[k]) {
                const qint64 span = origin.live ? static_cast<qint64>(ring.state.totalTime * 1000.0f) : 0;
                ringStarts_[k] = QDateTime::currentDateTime().addMSecs(-span);
            }
            ringCounts_[k] = count;
            ringLoaded_[k] = ring.state.loadedFromFile;
            origin.start = ringStarts_[k];
            origin.end = {};
            kept = report::measurementOf(ring, origin);
        };
        take(link::DataSet::EncoderSignal, link->encoderSignalRing());
        take(link::DataSet::SignalStrength, link->signalStrengthRing());
    }
    if (!delivery_) {
        return;
    }
    AlignmentRecords records;
    if (link != nullptr) {
        records.haveLink = true;
        records.newest = newest_;
        records.statusLevel = statusLevel_;
        const link::EncoderSignalRing& encoder = link->encoderSignalRing();
        const int end = encoderEnd < 0 ? encoder.state.writeIndex : encoderEnd;
        // A replay is judged by the newest records before the point it draws, as live data is.
        const int count =
            encoderEnd < 0 ? alignment::encoderRecordsJudged(encoder) : alignment::kLiveEncoderRecords;
        records.encoder = alignment::encoderRecordsBefore(encoder, end, count);
        const link::SignalStrengthRing& strength = link->signalStrengthRing();
        records.strength = alignment::strengthRecordsBefore(strength, strength.state.writeIndex,
                                                            link::SignalStrengthRing::N);
    }
    delivery_(records);
}

} // namespace orvex::dialogs
