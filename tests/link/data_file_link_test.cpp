// The link's save and load operations: a ring saved and loaded back through the link, units handed
// to the window, and the refusals while a thread runs.
#include "event_loop.h"
#include "fake_clock.h"
#include "link/electronics_link.h"
#include "link/files/data_file_error.h"
#include "link/measurement/measurement_book.h"
#include "recording_window.h"
#include "ring_fill.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvex::link;

namespace orvex::test {
namespace {

constexpr int kUnusedPort = 252;

class DataFileLink : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        link = std::make_unique<ElectronicsLink>(kUnusedPort, window.side(), &clock);
    }
    void TearDown() override {
        // A test may end with a replay still blocked in its hand-over. The stop request alone
        // would not end it: the event loop has to turn until the thread has finished, before the
        // link is deleted.
        link->RequestStop();
        ASSERT_TRUE(runUntil([&] { return !link->IsAcquiring(); }));
    }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // The link is declared last and so destroyed first, while the window and the clock it was
    // given still exist.
    QTemporaryDir dir;
    RecordingWindow window;
    FakeClock clock;
    std::unique_ptr<ElectronicsLink> link;
};

TEST_F(DataFileLink, APositionRingSurvivesASaveAndALoad) {
    fillRing(*link, DataSet::PositionVelocity, 25, 0.125f);
    PositionVelocityRing& ring = link->positionVelocityRing();
    for (std::size_t i = 0; i < 25; ++i) {
        // Distinct values on both sides of zero, from -7000 in slot 0 to 17000 in slot 24. The
        // velocities are small multiples of 8, which text and float carry exactly.
        ring.position[i] = static_cast<int32_t>(i) * 1000 - 7000;
        ring.velocity[i] = static_cast<float>(i) * 8.0f;
    }
    ASSERT_NO_THROW(link->SavePositionVelocity(file("run.pos"), QStringLiteral("mm"), 0.0005f, 1.0f));

    // A second link with rings of its own, so that the samples checked below can have come only
    // from the file. It reports to the same window.
    auto other = std::make_unique<ElectronicsLink>(kUnusedPort, window.side(), &clock);
    // Start values that differ from what a load gives: kind is 0 or more for a data file and -1
    // for a refused one, so -2 would mean it was never set.
    int kind = -2;
    int count = -1;
    QString problem;
    ASSERT_TRUE(other->LoadDataFile(file("run.pos"), kind, count, &problem)) << problem.toStdString();
    EXPECT_EQ(kind, static_cast<int>(DataSet::PositionVelocity));
    EXPECT_EQ(count, 25);
    EXPECT_TRUE(problem.isEmpty());
    const PositionVelocityRing& loaded = other->positionVelocityRing();
    for (std::size_t i = 0; i < 25; ++i) {
        EXPECT_EQ(loaded.position[i], ring.position[i]);
        EXPECT_FLOAT_EQ(loaded.velocity[i], ring.velocity[i]);
    }
    const RingState& state = other->ringState(DataSet::PositionVelocity);
    EXPECT_TRUE(state.loadedFromFile);
    EXPECT_EQ(state.backCount, 25);
    EXPECT_EQ(state.replayIndex, 0);
    // One report only: saving brought none, the load one.
    ASSERT_EQ(window.fileUnits.size(), 1u);
    EXPECT_EQ(window.fileUnits[0].units, QStringLiteral("mm"));
    EXPECT_FLOAT_EQ(window.fileUnits[0].unitsPerCount, 0.0005f);

    // The loaded samples replay in full.
    other->SetPlotLengths(100, 100, 1.0f);
    other->ControlAcquisition(DataSet::PositionVelocity, ViewState::Buffered);
    ASSERT_TRUE(runUntil([&] { return !other->IsAcquiring(); }));
    // One segment for each of the 25 samples, slot 0 included.
    EXPECT_EQ(window.segments.size(), 25u);
}

TEST_F(DataFileLink, AnEncoderFileBringsNoUnits) {
    fillRing(*link, DataSet::EncoderSignal, 3, 0.001f);
    ASSERT_NO_THROW(link->SaveEncoderSignal(file("run.lis")));
    int kind = -2;
    int count = -1;
    ASSERT_TRUE(link->LoadDataFile(file("run.lis"), kind, count));
    EXPECT_EQ(kind, static_cast<int>(DataSet::EncoderSignal));
    EXPECT_EQ(count, 3);
    // This file format has no unit lines, so the window is told nothing.
    EXPECT_TRUE(window.fileUnits.empty());
}

// A loaded file is a measurement of its own: not live, named after the file, in a session no live
// measurement has, with the file's samples and units, spanning their recorded time.
TEST_F(DataFileLink, ALoadedFileBecomesTheNewestMeasurementOfItsKind) {
    fillRing(*link, DataSet::SignalStrength, 40, 0.125f);
    for (std::size_t i = 0; i < 40; ++i) {
        link->signalStrengthRing().position[i] = static_cast<int32_t>(i) * 50 - 900;
    }
    ASSERT_NO_THROW(link->SaveSignalStrength(file("sweep.sig"), QStringLiteral("mm"), 0.0005f, 1.0f));

    MeasurementBook book;
    // A running live measurement of the same kind, which the load has to end and replace as the
    // current one.
    const auto live = book.begin(DataSet::SignalStrength, {}, 300.0);
    auto other = std::make_unique<ElectronicsLink>(kUnusedPort, window.side(), &clock);
    other->SetMeasurementBook(&book);
    int kind = -2;
    int count = -1;
    ASSERT_TRUE(other->LoadDataFile(file("sweep.sig"), kind, count));
    ASSERT_EQ(count, 40);

    EXPECT_EQ(live->endReason(), MeasurementEnd::Stopped);
    const auto loaded = book.current(DataSet::SignalStrength);
    ASSERT_NE(loaded, live);
    EXPECT_EQ(loaded->endReason(), MeasurementEnd::Loaded);
    const MeasurementOrigin& o = loaded->origin();
    EXPECT_FALSE(o.live);
    EXPECT_EQ(o.source, QStringLiteral("sweep.sig"));
    EXPECT_NE(o.session, book.session());
    EXPECT_NE(o.session, live->origin().session);
    EXPECT_EQ(o.units, QStringLiteral("mm"));
    // The value passed through a float, so it is compared with 0.0005f widened to double, not with
    // the double 0.0005.
    EXPECT_DOUBLE_EQ(o.unitsPerCount, static_cast<double>(0.0005f));
    EXPECT_DOUBLE_EQ(loaded->expectedRecordsPerSecond(), 0.0);
    ASSERT_EQ(loaded->recordCount(), 40u);
    for (std::size_t i = 0; i < 40; ++i) {
        EXPECT_EQ(loaded->strength()[i].position, link->signalStrengthRing().position[i]);
        // A record's time includes its own interval: 0.125 s for the first and 40 * 0.125 = 5 s
        // for the last.
        EXPECT_NEAR(loaded->strength()[i].t, 0.125 * static_cast<double>(i + 1), 1e-9);
    }
    // The tolerance admits a span counted from zero, 5 s, as well as one counted from the first
    // record, 4.875 s.
    EXPECT_NEAR(loaded->durationSeconds(), 5.0, 0.5);
}

TEST_F(DataFileLink, AFileThatIsNoDataFileIsRefusedAndChangesNothing) {
    fillRing(*link, DataSet::SetupStatus, 10, 0.5f);
    {
        // The inner block closes the file, so its text is written out before the load reads it.
        QFile text(file("notes.txt"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("shopping list\r\n");
    }
    int kind = -2;
    int count = -1;
    QString problem;
    EXPECT_FALSE(link->LoadDataFile(file("notes.txt"), kind, count, &problem));
    EXPECT_EQ(kind, -1);
    // The ten samples are still there after the refusal.
    EXPECT_EQ(link->ringState(DataSet::SetupStatus).writeIndex, 10);
    EXPECT_FALSE(link->LoadDataFile(file("missing.man"), kind, count));
    EXPECT_EQ(kind, -1);
}

TEST_F(DataFileLink, AFailedSaveThrows) {
    fillRing(*link, DataSet::SetupStatus, 10, 0.5f);
    // The directories in the path do not exist. Saving reports a failure by exception, where
    // loading returns false.
    EXPECT_THROW(link->SaveSetupStatus(file("no/such/dir/run.man"), QStringLiteral("mm"), 1.0f, 1.0f),
                 files::DataFileError);
}

TEST_F(DataFileLink, NeitherSaveNorLoadWhileAThreadRuns) {
    loadRing(*link, DataSet::SetupStatus, 50, 1.0f);
    link->ControlAcquisition(DataSet::SetupStatus, ViewState::Buffered); // blocked until events turn
    ASSERT_TRUE(link->IsAcquiring());
    // No event has turned since the start, so the thread is still blocked here; TearDown lets it
    // finish.
    EXPECT_THROW(link->SaveSetupStatus(file("run.man"), QStringLiteral("mm"), 1.0f, 1.0f),
                 files::DataFileError);
    int kind = -2;
    int count = -1;
    EXPECT_FALSE(link->LoadDataFile(file("run.man"), kind, count));
}

} // namespace
} // namespace orvex::test
