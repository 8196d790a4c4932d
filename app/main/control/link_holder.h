// The one electronics link of the main window, from the first search on. The parts that use the
// line reach it here; the search replaces it, and shutdown waits for its thread and deletes it.
// Window thread only.
#pragma once

#include "link/measurement/measurement_book.h"
#include "link/window_side.h"

#include <memory>

namespace orvex::link {
class ElectronicsLink;
} // namespace orvex::link

namespace orvex::core {
struct MainSettings;
} // namespace orvex::core

namespace orvex::main {

class LinkHolder {
public:
    LinkHolder();
    ~LinkHolder();
    LinkHolder(const LinkHolder&) = delete;
    LinkHolder& operator=(const LinkHolder&) = delete;

    // Null before the first search.
    link::ElectronicsLink* get() { return link_.get(); }
    // The program's measurements, kept across links: every link records into it.
    link::MeasurementBook& measurementBook() { return book_; }
    const link::ElectronicsLink* get() const { return link_.get(); }

    // What every link is created with; a running thread keeps the side it was created with, the
    // next one gets this one.
    void setWindowSide(const link::WindowSide& side);
    // Replaces the link (the search); the old one goes first, with its port.
    link::ElectronicsLink& replace(int portNumber);
    // The link leaves (a search keeps it aside) and may come back with its rings.
    std::unique_ptr<link::ElectronicsLink> take();
    void restore(std::unique_ptr<link::ElectronicsLink> link);
    void reset();

    // A thread of the link is alive (its end handling has not run).
    bool isAcquiring() const;
    void requestStop();
    // Waits (processing events) until no thread is alive, at most `milliseconds`; true when none is.
    bool waitUntilIdle(int milliseconds);
    // The plot lengths of the settings.
    void applyPlotLengths(const core::MainSettings& settings);

private:
    link::WindowSide side_;
    link::MeasurementBook book_; // outlives the link
    std::unique_ptr<link::ElectronicsLink> link_;
};

} // namespace orvex::main
