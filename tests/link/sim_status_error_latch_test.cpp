// The status thread forgives a single failed exchange: a request that gets no answer abandons that
// sample, and the next good exchange clears the error latch, so failures with good exchanges between
// them never add up to a communication error. The requests are held back on the line by a tap.
#include "sim_tapped_link.h"

using namespace orvex::link;

namespace orvex::test {
namespace {

using StatusErrorLatch = TappedLink;

TEST_F(StatusErrorLatch, SingleFailuresWithGoodExchangesBetweenThemAreForgiven) {
    ASSERT_NO_FATAL_FAILURE(startTapped(fastConfig()));
    // Every seventh request frame gets no answer: the failures fall on each of the reads in turn.
    tap->filterRequests([](int index, const std::vector<uint8_t>&) { return index % 7 != 6; });
    link->ControlAcquisition(DataSet::SetupStatus, ViewState::Live);
    ASSERT_TRUE(runUntil(
        [&] { return (tap->heldBack() >= 6 && window.statuses.size() >= 6) || !link->IsAcquiring(); }));
    EXPECT_TRUE(link->IsAcquiring()) << "the thread ended after " << tap->heldBack() << " single failures";
    ASSERT_NO_FATAL_FAILURE(stopAndWait());
    EXPECT_EQ(window.communicationErrors, 0);
    // A sample whose exchange failed is abandoned; the others are all stored and shown.
    const int n = link->ringState(DataSet::SetupStatus).writeIndex;
    EXPECT_GE(n, 6);
    EXPECT_EQ(window.statuses.size(), static_cast<std::size_t>(n));
}

// Electronics that answer every sync but no request frame (an adapter that delivers each answer
// after the sync has given up waiting, a line that spoils every reply longer than a byte): the good
// status polling's syncs keep clearing its latch, yet no sample ever comes: the display must not stay
// "live" showing nothing, and after eighty unanswered requests in a row (at 100 ms each, some eight
// seconds) the polling ends with one communication error. On the engineering display only a read
// that brought its value clears the latch: a read is made twice, and the second such failure in a
// row, four unanswered requests, asks the question.
struct SyncsOnlyCase {
    const char* name;
    DataSet polled; // SetupStatus: the status polling; any other: the engineering read-all
    int fewestHeldBack;
    int mostHeldBack;
};

class SyncsOnly : public TappedLink, public ::testing::WithParamInterface<SyncsOnlyCase> {};

TEST_P(SyncsOnly, ALineThatBringsNothingButSyncsIsReportedLost) {
    ASSERT_NO_FATAL_FAILURE(startTapped(fastConfig()));
    tap->filterRequests([](int, const std::vector<uint8_t>&) { return false; });
    if (GetParam().polled == DataSet::SetupStatus) {
        link->ControlAcquisition(DataSet::SetupStatus, ViewState::Live);
    } else {
        link->StartReadAll();
    }
    ASSERT_TRUE(link->IsAcquiring());
    ASSERT_TRUE(runUntil([&] { return !link->IsAcquiring(); }, std::chrono::seconds(60)))
        << "still polling after " << tap->heldBack() << " unanswered requests";
    EXPECT_EQ(window.communicationErrors, 1);
    EXPECT_TRUE(window.statuses.empty());
    EXPECT_TRUE(window.passes.empty());
    EXPECT_GE(tap->heldBack(), GetParam().fewestHeldBack);
    EXPECT_LE(tap->heldBack(), GetParam().mostHeldBack);
}

INSTANTIATE_TEST_SUITE_P(Polling, SyncsOnly,
                         ::testing::Values(SyncsOnlyCase{"StatusPolling", DataSet::SetupStatus, 80, 82},
                                           SyncsOnlyCase{"EngineeringReadAll", DataSet::EncoderSignal, 4, 4}),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
} // namespace orvex::test
