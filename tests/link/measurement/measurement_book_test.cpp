/*
 * Checks how a book hands out measurements and ends them. begin() makes a measurement the current
 * one of its kind and ends the running one of that kind, newSession() ends the running ones of
 * both kinds with the given reason, and adopt() takes in one built elsewhere. The shared pointers
 * keep ended measurements readable, so the tests can ask them for their end reason afterwards.
 */
#include "link/measurement/measurement_book.h"

#include <gtest/gtest.h>

namespace orvex::link {
namespace {

// Leaves the session unset; begin() fills it in from the book.
MeasurementOrigin liveOn(const char* port) {
    MeasurementOrigin origin;
    origin.source = port;
    return origin;
}

TEST(MeasurementBook, ANewMeasurementOfAKindEndsTheOneBeforeAndNothingCarriesOver) {
    MeasurementBook book;
    auto first = book.begin(DataSet::EncoderSignal, liveOn("COM3"), 300.0);
    // Gives the first measurement a record, so that a count of 0 in the second shows a fresh log.
    first->encoder().append({0.1, 1, 2, 3, 4});
    auto second = book.begin(DataSet::EncoderSignal, liveOn("COM3"), 300.0);
    EXPECT_EQ(first->endReason(), MeasurementEnd::Stopped);
    EXPECT_TRUE(second->running());
    EXPECT_EQ(second->recordCount(), 0u);
    EXPECT_EQ(book.current(DataSet::EncoderSignal), second);
    EXPECT_EQ(book.current(DataSet::SignalStrength), nullptr);
}

TEST(MeasurementBook, ANewSessionEndsEveryRunningMeasurementWithItsReason) {
    MeasurementBook book;
    auto signal = book.begin(DataSet::EncoderSignal, liveOn("COM3"), 300.0);
    auto strength = book.begin(DataSet::SignalStrength, liveOn("COM3"), 300.0);
    const int before = book.session();
    EXPECT_EQ(signal->origin().session, before);
    book.newSession(MeasurementEnd::SettingsChanged);
    EXPECT_EQ(signal->endReason(), MeasurementEnd::SettingsChanged);
    EXPECT_EQ(strength->endReason(), MeasurementEnd::SettingsChanged);
    EXPECT_NE(book.session(), before);
    // An end is set once: a later stop does not rewrite why it ended.
    signal->end(MeasurementEnd::Stopped);
    EXPECT_EQ(signal->endReason(), MeasurementEnd::SettingsChanged);
}

TEST(MeasurementBook, ALoadedFileIsItsOwnSessionAndComplete) {
    MeasurementBook book;
    MeasurementOrigin origin;
    origin.live = false;
    origin.source = "mounting.lis";
    // Taken before the measurement is built, because the origin is handed over at construction.
    origin.session = book.fileSession();
    auto loaded =
        std::make_shared<Measurement>(DataSet::EncoderSignal, origin, QDateTime::currentDateTime(), 0.0);
    book.adopt(loaded);
    EXPECT_EQ(loaded->endReason(), MeasurementEnd::Loaded);
    EXPECT_NE(loaded->origin().session, book.session());
    EXPECT_EQ(book.current(DataSet::EncoderSignal), loaded);
}

} // namespace
} // namespace orvex::link
