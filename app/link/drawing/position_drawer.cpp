/*
 * Turns position and velocity samples into traces on a graph that shows one time window at a time.
 * Each sample passes through draw(), which moves the window on, fits the value ranges, stores and
 * plots the point, and then redraws the whole window if a step asked for it. Live ranges are kept
 * in plot_ and replay ranges in own_, but both modes use the rescale and redraw flags in plot_.
 * Without a graph the buffer, ranges and flags are still updated.
 */
#include "link/drawing/position_drawer.h"

#include "link/threads/range_rules.h"

#include <limits>

namespace orvex::link {

namespace {
// One count beside p, staying inside the 32-bit range.
int32_t countBelow(int32_t p) {
    // At the lowest 32-bit value p itself comes back; countAbove still gives p + 1, so the
    // starting range keeps a width of one count.
    return p > std::numeric_limits<int32_t>::min() ? p - 1 : p;
}
int32_t countAbove(int32_t p) {
    return p < std::numeric_limits<int32_t>::max() ? p + 1 : p;
}
} // namespace

PositionDrawer::PositionDrawer(PositionGraph* graph, PositionPlotValues& plot, bool replay, float elapsed,
                               const PositionItem& first)
    : graph_(graph), plot_(plot), replay_(replay), windowLength_(plot.positionSeconds), windowStart_(elapsed),
      window_(std::make_unique<Window>()) {
    if (replay_) {
        if (plot_.positionManualRange) {
            own_ = {plot_.positionMinPosition, plot_.positionMaxPosition, plot_.velocityMin,
                    plot_.velocityMax};
        } else {
            own_ = {countBelow(first.position), countAbove(first.position), first.velocity - 1.0f,
                    first.velocity + 1.0f};
        }
    }
    windowEnd_ = windowStart_ + windowLength_;
    if (graph_ != nullptr) {
        graph_->ShowTimeScale(windowStart_, windowEnd_);
        graph_->ShowPositionVelocityScales(plot_.positionMinPosition, plot_.positionMaxPosition,
                                           plot_.velocityMin, plot_.velocityMax);
    }
    // Makes the first draw() fit the ranges around its own sample, unless the range is manual.
    plot_.positionRescale = true;
}

PositionDrawer::Ranges PositionDrawer::rangesInUse() const {
    if (replay_) {
        return own_;
    }
    return {plot_.positionMinPosition, plot_.positionMaxPosition, plot_.velocityMin, plot_.velocityMax};
}

// A replay must not overwrite the live ranges in plot_, so its ranges go to own_ alone.
void PositionDrawer::storeRanges(const Ranges& ranges) {
    if (replay_) {
        own_ = ranges;
        return;
    }
    plot_.positionMinPosition = ranges.positionMin;
    plot_.positionMaxPosition = ranges.positionMax;
    plot_.velocityMin = ranges.velocityMin;
    plot_.velocityMax = ranges.velocityMax;
}

void PositionDrawer::advanceWindow(float interval, float sampleTime) {
    inWindow_ += interval;
    // With a 10 s window, a sum of exactly 10 s starts a new window live, while a replay still
    // puts that sample in the old one. The point limit ends a window early, which keeps k_ below
    // kMaxWindowPoints.
    const bool lengthReached = replay_ ? inWindow_ > windowLength_ : inWindow_ >= windowLength_;
    if (lengthReached || k_ + 1 >= kMaxWindowPoints) {
        windowStart_ = sampleTime;
        windowEnd_ = windowStart_ + windowLength_;
        inWindow_ = 0.0f;
        k_ = 1;
        if (graph_ != nullptr) {
            graph_->ShowTimeScale(windowStart_, windowEnd_);
        }
        plot_.positionRedraw = true;
    } else {
        ++k_;
    }
}

void PositionDrawer::applyRanges(int32_t position, float velocity) {
    Ranges r = rangesInUse();
    if (!plot_.positionRescale && !plot_.positionManualRange) {
        // Four separate results, because a single || chain would stop at the first range widened
        // and leave the others too narrow.
        const bool a = widenMaximum(r.positionMax, position);
        const bool b = widenMinimum(r.positionMin, position);
        const bool c = widenMaximum(r.velocityMax, velocity);
        const bool d = widenMinimum(r.velocityMin, velocity);
        if (a || b || c || d) {
            plot_.positionRedraw = true;
        }
    }
    if (plot_.positionRescale) {
        plot_.positionRedraw = true;
        plot_.positionRescale = false;
        if (!plot_.positionManualRange) {
            resetRangeAround(position, r.positionMin, r.positionMax);
            // A velocity of 5.0 gives a range of 4.99 to 5.01, which later samples widen.
            r.velocityMin = velocity - 0.01f;
            r.velocityMax = velocity + 0.01f;
        }
    }
    storeRanges(r);
}

void PositionDrawer::sampleOperation(const PositionItem& item) {
    // The first point of a window joins to itself, so no line is drawn from the previous window's
    // last point.
    if (k_ == 1) {
        previousDrawnPosition_ = item.position;
        previousDrawnVelocity_ = item.velocity;
    }
    const auto k = static_cast<std::size_t>(k_);
    window_->position[k] = item.position;
    window_->velocity[k] = item.velocity;
    window_->time[k] = item.time;
    const float previousTime = k_ >= 2 ? window_->time[k - 1] : item.time;
    if (graph_ != nullptr) {
        const Ranges r = rangesInUse();
        graph_->PlotPositionSegment(item.position, previousDrawnPosition_, previousDrawnVelocity_,
                                    item.velocity, item.time, windowStart_, windowLength_, previousTime,
                                    r.positionMax, r.positionMin, r.velocityMax, r.velocityMin,
                                    plot_.positionManualRange);
    }
}

void PositionDrawer::rescaleOperation() {
    if (graph_ == nullptr) {
        return;
    }
    if (plot_.positionManualRange) {
        graph_->ShowPositionVelocityScales(plot_.positionMinPosition, plot_.positionMaxPosition,
                                           plot_.velocityMin, plot_.velocityMax);
    }
    graph_->ClearGraph();
    // A single point has no line to redraw, so the graph stays cleared.
    if (k_ < 2) {
        return;
    }
    const Ranges r = rangesInUse();
    graph_->ShowPositionVelocityScales(r.positionMin, r.positionMax, r.velocityMin, r.velocityMax);
    graph_->RedrawPositionTraces(window_->position, window_->velocity, window_->time, windowStart_,
                                 windowLength_, r.positionMax, r.positionMin, r.velocityMax, r.velocityMin,
                                 k_);
}

void PositionDrawer::draw(const PositionItem& item) {
    advanceWindow(item.interval, item.time);
    applyRanges(item.position, item.velocity);
    // Stores the sample before a redraw, which therefore includes it, and before the previous
    // values change, since its segment starts from them.
    sampleOperation(item);
    previousDrawnPosition_ = item.position;
    previousDrawnVelocity_ = item.velocity;
    // A new window, a widened range and a rescale share this flag, so one sample causes at most
    // one redraw.
    if (plot_.positionRedraw) {
        plot_.positionRedraw = false;
        rescaleOperation();
    }
}

} // namespace orvex::link
