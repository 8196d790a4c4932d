// What an acquisition thread writes into its measurement: records with their times, refusals, its end,
// and a log that fills up ending the measurement as Full.
#include "link/measurement/link_measurements.h"
#include "link/measurement/measurement.h"
#include "link/measurement/measurement_book.h"
#include "link/measurement/measurement_recorder.h"

#include <gtest/gtest.h>

namespace orvex::link {
namespace {

// The origin is left at its defaults and the expected rate at 0, as these tests look at logs and
// ends.
std::shared_ptr<Measurement> measurementOf(DataSet kind, std::size_t maxRecords = Measurement::kMaxRecords) {
    return std::make_shared<Measurement>(kind, MeasurementOrigin{}, QDateTime::currentDateTime(), 0.0,
                                         maxRecords);
}

TEST(MeasurementRecorder, RecordsEachKindIntoItsLogWithItsTime) {
    const auto encoder = measurementOf(DataSet::EncoderSignal);
    MeasurementRecorder toEncoder(encoder);
    // The angle comes before the magnitude in this call, while the text and CSV files write Mag
    // before Angle. Two different values make a swap show: 0x7890 must end up in angle and 0xABC0
    // in mag.
    toEncoder.encoder(0.25, 0x1230, 0x4560, 0x7890, 0xABC0);
    ASSERT_EQ(encoder->encoder().size(), 1u);
    EXPECT_DOUBLE_EQ(encoder->encoder()[0].t, 0.25);
    EXPECT_EQ(encoder->encoder()[0].angle, 0x7890);
    EXPECT_EQ(encoder->encoder()[0].mag, 0xABC0);

    const auto strength = measurementOf(DataSet::SignalStrength);
    // A temporary recorder is enough, since the record goes into the measurement, which the test
    // holds on to.
    MeasurementRecorder(strength).strength(1.5, -77, 0x10, 0x20);
    ASSERT_EQ(strength->strength().size(), 1u);
    EXPECT_EQ(strength->strength()[0].position, -77);

    const auto position = measurementOf(DataSet::PositionVelocity);
    MeasurementRecorder(position).position(2.0, 4096, -12.5f);
    ASSERT_EQ(position->position().size(), 1u);
    EXPECT_FLOAT_EQ(position->position()[0].velocity, -12.5f);

    const auto status = measurementOf(DataSet::SetupStatus);
    MeasurementRecorder(status).status(3.0, 5, 6, 7, 0x0800);
    ASSERT_EQ(status->status().size(), 1u);
    EXPECT_EQ(status->status()[0].status, 0x0800u);
    EXPECT_EQ(status->recordCount(), 1u);
}

TEST(MeasurementRecorder, AFullLogEndsTheMeasurementAndNothingFollowsIt) {
    const auto m = measurementOf(DataSet::PositionVelocity, 1);
    // Read back from the log instead of taken to be 1, so the test doesn't depend on how the log
    // sizes itself for the limit it was given.
    const std::size_t capacity = m->position().capacity();
    MeasurementRecorder recorder(m);
    for (std::size_t i = 0; i < capacity; ++i) {
        recorder.position(static_cast<double>(i), static_cast<int32_t>(i), 0.0f);
    }
    EXPECT_TRUE(m->running());
    // A log filled exactly to its capacity is still running. The end comes with the first record
    // that doesn't fit, and that record is dropped, so the count stays at capacity.
    recorder.position(1e6, 1, 0.0f);
    EXPECT_EQ(m->endReason(), MeasurementEnd::Full);
    EXPECT_EQ(m->recordCount(), capacity);
    recorder.refused(); // after its end, nothing belongs to it
    recorder.position(1e6 + 1, 2, 0.0f);
    EXPECT_EQ(m->recordCount(), capacity);
    EXPECT_EQ(m->refusedRecords.load(), 0);
    recorder.end(false); // the stream's end does not hide why it ended
    EXPECT_EQ(m->endReason(), MeasurementEnd::Full);
}

TEST(MeasurementRecorder, RefusalsAreCountedAndTheEndSaysHowTheStreamEnded) {
    const auto stopped = measurementOf(DataSet::EncoderSignal);
    MeasurementRecorder recorder(stopped);
    recorder.refused();
    recorder.refused();
    EXPECT_EQ(stopped->refusedRecords.load(), 2);
    // The flag says whether the connection was lost: false ends the measurement as Stopped, true
    // as ConnectionLost.
    recorder.end(false);
    EXPECT_EQ(stopped->endReason(), MeasurementEnd::Stopped);

    const auto lost = measurementOf(DataSet::EncoderSignal);
    MeasurementRecorder(lost).end(true);
    EXPECT_EQ(lost->endReason(), MeasurementEnd::ConnectionLost);

    MeasurementRecorder none; // a replay records nothing, and ends nothing
    none.position(0.0, 1, 0.0f);
    none.refused();
    none.end(true);
    EXPECT_EQ(none.measurement(), nullptr);
}

TEST(LinkMeasurements, TheLineRateIsTheBaudOverElevenBitsAndTheRecordBytes) {
    struct Case {
        DataSet kind;
        int bytes;
    };
    const Case cases[] = {{DataSet::EncoderSignal, 10},
                          {DataSet::SignalStrength, 14},
                          {DataSet::PositionVelocity, 10},
                          {DataSet::SetupStatus, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(streamRecordBytes(c.kind), c.bytes) << static_cast<int>(c.kind);
        // A byte takes 11 bits on the line, so at 38400 baud a 10-byte record gives about 349.1
        // records per second and a 14-byte one about 249.4. A kind with 0 bytes has the rate 0,
        // which also keeps the division away from zero.
        EXPECT_DOUBLE_EQ(expectedRecordsPerSecond(c.kind, 38400),
                         c.bytes > 0 ? 38400.0 / 11.0 / c.bytes : 0.0);
    }
    EXPECT_DOUBLE_EQ(expectedRecordsPerSecond(DataSet::EncoderSignal, 0), 0.0);
}

TEST(LinkMeasurements, ALiveMeasurementCarriesTheElectronicsAndTheSettings) {
    MeasurementBook book;
    // Some facts are converted on their way into the origin: 3 becomes the source COM3, 1023 the
    // interpolation 1024, and 0x0012 the frequency code 2, without its higher bits. The baud stays
    // 9600 and gives about 62.3 records of 14 bytes per second.
    const LineFacts line{3, ze70::ElectronicsType::ZE70x, 1023, 0x0012, 9600};
    const MeasurementSettings settings{QStringLiteral("mm"), 0.0005, QStringLiteral("20 um")};
    MeasurementRecorder recorder = beginLiveMeasurement(&book, DataSet::SignalStrength, line, settings);
    const auto m = book.current(DataSet::SignalStrength);
    ASSERT_NE(m, nullptr);
    // The recorder and the book share one measurement, so what the recorder writes shows up in the
    // book's current one.
    EXPECT_EQ(recorder.measurement(), m);
    EXPECT_TRUE(m->running());
    const MeasurementOrigin& o = m->origin();
    EXPECT_TRUE(o.live);
    EXPECT_EQ(o.source, QStringLiteral("COM3"));
    EXPECT_EQ(o.session, book.session());
    EXPECT_EQ(o.electronics, QStringLiteral("ZE70x"));
    EXPECT_EQ(o.interpolation, 1024);
    EXPECT_EQ(o.frequencyCode, 2);
    EXPECT_EQ(o.lineBaud, 9600);
    EXPECT_EQ(o.units, QStringLiteral("mm"));
    EXPECT_DOUBLE_EQ(o.unitsPerCount, 0.0005);
    EXPECT_EQ(o.grating, QStringLiteral("20 um"));
    EXPECT_DOUBLE_EQ(m->expectedRecordsPerSecond(), 9600.0 / 11.0 / 14.0);

    // Without a book the caller still gets a recorder, one with no measurement behind it, whose
    // calls do nothing.
    EXPECT_EQ(beginLiveMeasurement(nullptr, DataSet::SignalStrength, line, settings).measurement(), nullptr);
}

TEST(LinkMeasurements, EachSessionChangeEndsTheRunningMeasurementsWithItsReason) {
    struct Case {
        SessionChange change;
        MeasurementEnd end;
    };
    const Case cases[] = {{SessionChange::Reconnected, MeasurementEnd::Reconnected},
                          {SessionChange::SettingsChanged, MeasurementEnd::SettingsChanged},
                          {SessionChange::Reset, MeasurementEnd::Reset}};
    for (const Case& c : cases) {
        // A new book for each case, so the measurement is running when the change arrives and its
        // end reason can come from this change alone.
        MeasurementBook book;
        const auto m = book.begin(DataSet::PositionVelocity, {}, 0.0);
        // Read before the change, since the session number must go up by exactly one.
        const int session = book.session();
        beginMeasurementSession(&book, c.change);
        EXPECT_EQ(m->endReason(), c.end);
        EXPECT_EQ(book.session(), session + 1);
    }
    beginMeasurementSession(nullptr, SessionChange::Reset); // no book: nothing to do
}

} // namespace
} // namespace orvex::link
