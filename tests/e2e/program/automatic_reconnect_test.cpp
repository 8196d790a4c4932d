// The electronics stop answering and the communication-error question stays up, with nobody at the
// keyboard: electronics that come back on the same COM number (a re-plugged adapter) are reconnected
// by the program itself, as if Yes had been clicked; electronics that do not come back leave the
// question standing.
#include "main/startup/startup_form.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>

using namespace orvex::link;

namespace orvex::test {
namespace {

const QString kCommunicationError =
    QStringLiteral("Error communicating with Orvex Electronics. Please check connections and click 'Yes' to "
                   "try reconnecting on current COM port, click 'All' to restart data collection and search "
                   "all COM ports, or 'NO' to resume using the program in Demo Mode");

// Long enough for the search and the first samples under the sanitizers on a busy machine.
constexpr double kUnplugAfterSeconds = 3.0;
// Long enough for the question to be up and the port to be looked at several times while away.
constexpr double kPlugInAfterSeconds = 3.0;
// Far more than a plugged-in adapter takes to be noticed and identified; then nobody is left to wait
// for and the question is answered No.
constexpr std::chrono::milliseconds kNobodyComes{15000};
// How long a question with nothing to come back for must stay: several looks at the port, and a
// probe's time-outs at both line speeds.
constexpr std::chrono::milliseconds kStandingFor{4000};

class AutomaticReconnect : public ProgramTest {
protected:
    // The simulated adapter is unplugged a while after the start and, when `plugInAgain`, plugged
    // in again a while later under the same COM number.
    static ze70sim::Config unpluggedConfig(bool plugInAgain) {
        ze70sim::Config config = simConfig();
        config.faults.disconnectAfterSeconds = kUnplugAfterSeconds;
        config.faults.reconnectAfterSeconds = plugInAgain ? kPlugInAfterSeconds : -1.0;
        return config;
    }

    // The question was asked once, unchanged.
    void expectOneQuestion() {
        ASSERT_EQ(answers.seen().size(), 1);
        EXPECT_EQ(answers.seen().first().text, kCommunicationError);
        EXPECT_EQ(answers.seen().first().buttons, (QStringList{"Yes", "No", "All", "Help"}));
    }

    // The Status and Setup display's ring takes new samples.
    bool samplesArrive() {
        const int before = link()->ringState(DataSet::SetupStatus).writeIndex;
        return runUntil(
            [this, before] { return link()->ringState(DataSet::SetupStatus).writeIndex != before; });
    }
};

TEST_F(AutomaticReconnect, ElectronicsPluggedInAgainAreReconnectedWithoutAClick) {
    answers.leaveStanding(kNobodyComes, QStringLiteral("No"));
    ASSERT_NO_FATAL_FAILURE(startLive(unpluggedConfig(true)));
    ASSERT_TRUE(runUntil([this] { return !answers.seen().isEmpty() && !state().demoMode && acquiring(); },
                         std::chrono::seconds(30)))
        << "the question closes by itself once the electronics answer again";
    ASSERT_NO_FATAL_FAILURE(expectOneQuestion());
    EXPECT_TRUE(answers.seen().first().answer.isEmpty()) << "nobody clicked";
    EXPECT_TRUE(sim->connected()) << "plugged in again under the same COM number";
    EXPECT_TRUE(samplesArrive());
    EXPECT_EQ(title(), QStringLiteral("Tessel Orvex Software - Displaying Live Data"));
    // What Yes shows when it finds the electronics again, on the same port.
    EXPECT_EQ(program->startup().labelText(), QStringLiteral("ZE70c electronics found on COM3"));
    EXPECT_EQ(link()->PortNumber(), kSimPort);
}

// Electronics that do not come back: the question stays until the technician answers it.
struct StayingAway {
    const char* name;
    bool unplug; // unplugged for good; otherwise the adapter stays and the electronics fall silent
};

class QuestionStays : public AutomaticReconnect, public ::testing::WithParamInterface<StayingAway> {};

TEST_P(QuestionStays, UntilTheTechnicianAnswersIt) {
    answers.leaveStanding(kStandingFor, QStringLiteral("No"));
    if (GetParam().unplug) {
        ASSERT_NO_FATAL_FAILURE(startLive(unpluggedConfig(false)));
    } else {
        ASSERT_NO_FATAL_FAILURE(startLive());
        sim->setSilent(true);
    }
    ASSERT_TRUE(runUntil([this] { return state().demoMode; }, std::chrono::seconds(30)));
    ASSERT_NO_FATAL_FAILURE(expectOneQuestion());
    EXPECT_EQ(answers.seen().first().answer, QStringLiteral("No"))
        << "the question stood until it was answered";
    EXPECT_EQ(title(), QStringLiteral("Tessel Orvex Software - Demo Mode"));
    EXPECT_FALSE(acquiring());
}

INSTANTIATE_TEST_SUITE_P(Electronics, QuestionStays,
                         ::testing::Values(StayingAway{"UnpluggedForGood", true},
                                           StayingAway{"SilentOnAPresentAdapter", false}),
                         [](const ::testing::TestParamInfo<StayingAway>& param) { return param.param.name; });

} // namespace
} // namespace orvex::test
