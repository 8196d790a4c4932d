/*
 * Keeps at most one electronics link, and beside it the window side and measurement book that
 * outlast it, so a link made by replace() starts with the same targets and the same recorded data
 * as the one before.
 */
#include "main/control/link_holder.h"

#include "core/main_settings.h"
#include "link/electronics_link.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace orvex::main {

LinkHolder::LinkHolder() = default;

LinkHolder::~LinkHolder() = default;

void LinkHolder::setWindowSide(const link::WindowSide& side) {
    side_ = side;
    if (link_) {
        link_->SetWindowSide(side_);
    }
}

link::ElectronicsLink& LinkHolder::replace(int portNumber) {
    // Assigning the new link alone would construct it while the old one still existed; deleting
    // first lets the old one give up its port.
    link_.reset();
    link_ = std::make_unique<link::ElectronicsLink>(portNumber, side_);
    link_->SetMeasurementBook(&book_);
    return *link_;
}

std::unique_ptr<link::ElectronicsLink> LinkHolder::take() {
    return std::move(link_);
}

void LinkHolder::restore(std::unique_ptr<link::ElectronicsLink> link) {
    link_ = std::move(link);
}

void LinkHolder::reset() {
    link_.reset();
}

bool LinkHolder::isAcquiring() const {
    return link_ && link_->IsAcquiring();
}

void LinkHolder::requestStop() {
    if (link_) {
        link_->RequestStop();
    }
}

bool LinkHolder::waitUntilIdle(int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (isAcquiring() && !deadline.hasExpired()) {
        // The thread's last hand-over and its end handling run on this thread.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Asked afresh, since the thread may have ended in the last round; 0 milliseconds skips the
    // loop and just reports.
    return !isAcquiring();
}

void LinkHolder::applyPlotLengths(const core::MainSettings& settings) {
    if (link_) {
        link_->SetPlotLengths(settings.lissplot, settings.signalplot, settings.positionplot);
    }
}

} // namespace orvex::main
