// The status thread forgives a single failed exchange: a request that gets no answer abandons that
// sample, and the next good exchange clears the error latch, so failures with good exchanges between
// them never add up to a communication error. The requests are held back on the line by a tap.
#include "sim_tapped_link.h"

using namespace orvex::link;

namespace orvex::test {
namespace {

using StatusErrorLatch = TappedLink;

TEST_F(StatusErrorLatch, SingleFailuresWithGoodExchangesBetweenThemAreForgiven) {
    startTapped(fastConfig());
    // Every seventh request frame gets no answer: the failures fall on each of the reads in turn.
    tap->filterRequests([](int index, const std::vector<uint8_t>&) { return index % 7 != 6; });
    link->ControlAcquisition(DataSet::SetupStatus, ViewState::Live);
    ASSERT_TRUE(runUntil(
        [&] { return (tap->heldBack() >= 6 && window.statuses.size() >= 6) || !link->IsAcquiring(); }));
    EXPECT_TRUE(link->IsAcquiring()) << "the thread ended after " << tap->heldBack() << " single failures";
    stopAndWait();
    EXPECT_EQ(window.communicationErrors, 0);
    // A sample whose exchange failed is abandoned; the others are all stored and shown.
    const int n = link->ringState(DataSet::SetupStatus).writeIndex;
    EXPECT_GE(n, 6);
    EXPECT_EQ(window.statuses.size(), static_cast<std::size_t>(n));
}

} // namespace
} // namespace orvex::test
