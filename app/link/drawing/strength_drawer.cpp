/*
 * Draws each strength sample as one dot of a repeating sweep and keeps the position range wide
 * enough to hold it. draw() first lets sweepAndRange() settle the slot and the range, which may
 * call rescale(), and only then stores and plots the sample, so its dot uses the final range.
 * Requests from outside arrive as flags in the shared plot values and are cleared as they are
 * handled.
 */
#include "link/drawing/strength_drawer.h"

#include "link/threads/range_rules.h"

#include <algorithm>

namespace orvex::link {

StrengthDrawer::StrengthDrawer(StrengthGraph* graph, SignalPlotValues& plot, bool replay)
    : graph_(graph), plot_(plot), replay_(replay), plotLength_(std::min(plot.signalPoints, kMaxSweepPoints)) {
    if (graph_ != nullptr) {
        graph_->ClearGraph();
        if (!replay_ || plot_.signalManualRange) {
            graph_->ShowPositionScale(static_cast<float>(plot_.signalMinPosition),
                                      static_cast<float>(plot_.signalMaxPosition));
        }
    }
    if (replay_ && plot_.signalManualRange) {
        ownMin_ = plot_.signalMinPosition;
        ownMax_ = plot_.signalMaxPosition;
    }
    plot_.signalRescale = true;
}

int32_t& StrengthDrawer::rangeMax() {
    return replay_ ? ownMax_ : plot_.signalMaxPosition;
}

int32_t& StrengthDrawer::rangeMin() {
    return replay_ ? ownMin_ : plot_.signalMinPosition;
}

void StrengthDrawer::sweepAndRange(int32_t position) {
    // With plotLength_ at 500, the 501st sample goes back to slot 1 and starts a new sweep.
    if (++k_ > plotLength_) {
        k_ = 1;
        plot_.signalRescale = true;
    }
    // Skipped while a new sweep is pending, because the reset below sets the range from this
    // sample anyway.
    if (!plot_.signalRescale && !plot_.signalManualRange) {
        const bool widenedUp = widenMaximum(rangeMax(), position);
        const bool widenedDown = widenMinimum(rangeMin(), position);
        if (widenedUp || widenedDown) {
            plot_.signalRedraw = true;
            fullRedraw_ = true;
        }
    }
    if (plot_.signalRescale) {
        fullRedraw_ = false;
        if (graph_ != nullptr) {
            graph_->ClearGraph();
        }
        plot_.signalRedraw = true;
        plot_.signalRescale = false;
        if (!plot_.signalManualRange) {
            resetRangeAround(position, rangeMin(), rangeMax());
        }
    }
    if (plot_.signalRedraw) {
        plot_.signalRedraw = false;
        rescale();
    }
}

void StrengthDrawer::rescale() {
    if (graph_ == nullptr) {
        fullRedraw_ = false;
        return;
    }
    graph_->ShowPositionScale(static_cast<float>(rangeMin()), static_cast<float>(rangeMax()));
    if (fullRedraw_) {
        fullRedraw_ = false;
        graph_->ClearGraph();
        // The points already drawn in this sweep; the current one is drawn next by its sample call.
        const int n = std::min(k_ - 1, plotLength_);
        // At k_ = 8 this redraws slots 1 to 7, since draw() fills slot 8 only afterwards; at k_ =
        // 1 there is nothing to redraw.
        if (n > 0) {
            graph_->RedrawStrengthTrace(sweepPositions_, rangeMax(), rangeMin(), n, sweepHeights_);
        }
    }
}

void StrengthDrawer::draw(const StrengthItem& item) {
    sweepAndRange(item.position);
    const auto k = static_cast<std::size_t>(k_);
    sweepPositions_[k] = item.position;
    if (graph_ != nullptr) {
        graph_->PlotStrengthSample(item.position, item.xAD, item.yAD, item.elapsed, rangeMax(), rangeMin(),
                                   sweepHeights_[k]);
    }
}

} // namespace orvex::link
