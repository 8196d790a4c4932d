// The engineering read-all thread against the simulator.
#include "sim_link_fixture.h"
#include "ze70_registers.hpp"

#include <cstdint>
#include <ostream>
#include <string>

using namespace orvex::link;

namespace orvex::test {
namespace {

using ReadAll = SimLink;

TEST_F(ReadAll, PassesShowEveryRegisterInHexadecimal) {
    ASSERT_NO_FATAL_FAILURE(startIdentified(fastConfig()));
    link->StartReadAll();
    ASSERT_TRUE(runUntil([&] { return window.passes.size() >= 2 || !link->IsAcquiring(); }));
    ASSERT_NO_FATAL_FAILURE(stopAndWait());
    ASSERT_GE(window.passes.size(), 2u);
    const QStringList& texts = window.passes.back();
    ASSERT_EQ(texts.size(), 30);
    EXPECT_EQ(texts[2], QStringLiteral("FFF0"));      // interpolation 4096
    EXPECT_EQ(texts[15], QStringLiteral("0415"));     // version
    EXPECT_EQ(texts[26], QStringLiteral("00000210")); // controller version
    EXPECT_EQ(texts[27], QStringLiteral("000004D2")); // 1234 hours
    EXPECT_EQ(texts[28], QStringLiteral("00000038")); // 56 cycles
    const auto expected = static_cast<uint32_t>(sim->positionCounts());
    EXPECT_EQ(texts[29], QStringLiteral("%1").arg(expected, 8, 16, QLatin1Char('0')).toUpper());
    EXPECT_EQ(window.communicationErrors, 0);
}

TEST_F(ReadAll, TwoFailuresInARowEndItWithOneErrorReport) {
    startIdentified(fastConfig());
    window.onSample = [&] { sim->setSilent(true); };
    link->StartReadAll();
    ASSERT_TRUE(runUntil([&] { return !link->IsAcquiring(); }));
    EXPECT_EQ(window.passes.size(), 1u);
    EXPECT_EQ(window.communicationErrors, 1);
}

// A line that loses or damages bytes: the engineering display's thread rides through it as the status
// thread does. The communication-error question means that the electronics stopped answering, not
// that a reply was spoilt: a read spoilt by a bad byte is made again (not the whole pass of 29), and
// every value shown is the electronics' true value.
enum class Worker { Status, EngineeringReadAll };

struct ImperfectLine {
    const char* name;
    Worker worker;
    double dropProbability;
    double corruptProbability;
    std::size_t results;  // run until this many passes or status samples were shown, or
    uint64_t requests;    // until the electronics received this many request frames
    double maxWorkFactor; // request frames per result against a clean line; 0: not checked
};

void PrintTo(const ImperfectLine& c, std::ostream* os) {
    *os << c.name;
}

class ImperfectLines : public SimLink, public ::testing::WithParamInterface<ImperfectLine> {
protected:
    struct Run {
        std::size_t shown = 0; // passes or status samples shown
        uint64_t requests = 0; // request frames the electronics received meanwhile
        bool stillRunning = false;
    };
    std::size_t shown() const {
        return GetParam().worker == Worker::EngineeringReadAll ? window.passes.size()
                                                               : window.statuses.size();
    }
    // Runs the worker until it has shown `results` more results or `requests` more request frames were
    // received (or it gave up), then stops it.
    Run run(std::size_t results, uint64_t requests) {
        const std::size_t shownBefore = shown();
        const uint64_t requestsBefore = sim->counters().framesReceived;
        if (GetParam().worker == Worker::EngineeringReadAll) {
            link->StartReadAll();
        } else {
            link->ControlAcquisition(DataSet::SetupStatus, ViewState::Live);
        }
        EXPECT_TRUE(runUntil(
            [&] {
                return !link->IsAcquiring() || (results > 0 && shown() >= shownBefore + results) ||
                       (requests > 0 && sim->counters().framesReceived >= requestsBefore + requests);
            },
            std::chrono::seconds(60)));
        Run result;
        result.stillRunning = link->IsAcquiring();
        stopAndWait();
        result.shown = shown() - shownBefore;
        result.requests = sim->counters().framesReceived - requestsBefore;
        return result;
    }
};

TEST_P(ImperfectLines, NoQuestionLittleLostWorkAndTrueValues) {
    const ImperfectLine& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startIdentified(fastConfig()));

    const Run clean = run(3, 0);
    ASSERT_GE(clean.shown, 3u);
    const double requestsPerResult = static_cast<double>(clean.requests) / static_cast<double>(clean.shown);

    sim->setDropProbability(c.dropProbability);
    sim->setCorruptProbability(c.corruptProbability);
    const Run imperfect = run(c.results, c.requests);
    const auto counters = sim->counters();
    EXPECT_GT(counters.droppedBytes + counters.corruptedBytes, 0u) << "the line was not imperfect";
    EXPECT_EQ(window.communicationErrors, 0);
    EXPECT_TRUE(imperfect.stillRunning) << "the thread gave up after " << imperfect.shown << " results";
    EXPECT_GE(imperfect.shown, c.results);
    EXPECT_GE(imperfect.requests, c.requests);
    if (c.maxWorkFactor > 0.0) {
        EXPECT_LE(static_cast<double>(imperfect.requests),
                  c.maxWorkFactor * requestsPerResult * static_cast<double>(imperfect.shown + 1))
            << imperfect.requests << " requests for " << imperfect.shown << " results, " << requestsPerResult
            << " each on a clean line";
    }
    for (const QStringList& texts : window.passes) {
        ASSERT_EQ(texts.size(), 30);
        EXPECT_EQ(texts[2], QStringLiteral("FFF0"));  // interpolation 4096
        EXPECT_EQ(texts[15], QStringLiteral("0415")); // version
        EXPECT_EQ(texts[27], QStringLiteral("000004D2"));
    }
}

// One byte in a hundred spoils about one read in twelve: made again, the reads cost about 1.4 times
// the clean work (the status polling, which abandons its sample of six reads, about 1.5 times);
// abandoning the whole pass of 29 for it costs four to five times. One byte in four spoils nine reads
// in ten but hardly ever all thirteen syncs of a re-synchronisation: the status polling goes on (its
// answered syncs clear its latch), while the engineering display, whose latch only a read that
// brought its value clears, soon asks whether the line is lost.
INSTANTIATE_TEST_SUITE_P(
    Lines, ImperfectLines,
    ::testing::Values(
        ImperfectLine{"ReadAllDropsOnePercent", Worker::EngineeringReadAll, 0.01, 0.0, 12, 0, 2.5},
        ImperfectLine{"ReadAllCorruptsOnePercent", Worker::EngineeringReadAll, 0.0, 0.01, 12, 0, 2.5},
        ImperfectLine{"StatusDropsOnePercent", Worker::Status, 0.01, 0.0, 60, 0, 2.5},
        ImperfectLine{"StatusCorruptsOnePercent", Worker::Status, 0.0, 0.01, 60, 0, 2.5},
        ImperfectLine{"StatusDropsOneInFour", Worker::Status, 0.25, 0.0, 0, 60, 0.0}),
    [](const ::testing::TestParamInfo<ImperfectLine>& row) { return std::string(row.param.name); });

} // namespace
} // namespace orvex::test
