/*
 * Keeps the newest measurement of each kind in a slot of its own, together with the session
 * counter. A live start and a loaded file both end the slot's measurement before replacing it; the
 * replaced one lives on while a recorder or reader still shares it.
 */
#include "link/measurement/measurement_book.h"

#include <utility>

namespace orvex::link {

namespace {
std::size_t slotOf(DataSet kind) {
    // The enumerator's value is the array index, so it must stay below kDataSetCount.
    return static_cast<std::size_t>(kind);
}
} // namespace

std::shared_ptr<Measurement> MeasurementBook::begin(DataSet kind, MeasurementOrigin origin,
                                                    double expectedRecordsPerSecond) {
    end(kind, MeasurementEnd::Stopped);
    // Overrides whatever session the caller filled in; adopt leaves a loaded measurement's session
    // as it is.
    origin.session = session_;
    auto measurement = std::make_shared<Measurement>(kind, std::move(origin), QDateTime::currentDateTime(),
                                                     expectedRecordsPerSecond);
    current_[slotOf(kind)] = measurement;
    return measurement;
}

void MeasurementBook::adopt(std::shared_ptr<Measurement> loaded) {
    if (!loaded) {
        return;
    }
    const DataSet kind = loaded->kind();
    end(kind, MeasurementEnd::Stopped);
    loaded->end(MeasurementEnd::Loaded);
    current_[slotOf(kind)] = std::move(loaded);
}

void MeasurementBook::newSession(MeasurementEnd reason) {
    for (const auto& measurement : current_) {
        if (measurement) {
            // Ended measurements keep their first reason and stay in their slots, so current()
            // still returns them.
            measurement->end(reason);
        }
    }
    ++session_;
}

void MeasurementBook::end(DataSet kind, MeasurementEnd reason) {
    if (const auto& measurement = current_[slotOf(kind)]) {
        measurement->end(reason);
    }
}

std::shared_ptr<const Measurement> MeasurementBook::current(DataSet kind) const {
    return current_[slotOf(kind)];
}

} // namespace orvex::link
