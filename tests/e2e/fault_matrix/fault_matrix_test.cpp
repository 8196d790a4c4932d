// Every fault a real line and real electronics bring, on every display, played as a technician meets
// it: the program's windows offscreen against the simulated electronics. Each case asks exactly the
// questions listed (or none), never hangs, keeps the samples captured before the fault saveable, and
// saves no sample the electronics cannot have sent.
#include "fault_matrix_fixture.h"

namespace orvex::test::matrix {
namespace {

using D = Display;
using F = Fault;

constexpr Question kLost = Question::CommunicationError;
constexpr Question kNotFound = Question::CannotDetect;

const std::vector<Asked> kNever;
const std::vector<Asked> kNo{{kLost, "No"}};
const std::vector<Asked> kYes{{kLost, "Yes"}};
const std::vector<Asked> kYesThenNo{{kLost, "Yes"}, {kLost, "No"}};
const std::vector<Asked> kYesThenSearch{{kLost, "Yes"}, {kLost, "All"}, {kNotFound, "Ignore"}};

// clang-format off
const MatrixCase kCases[] = {
    // fault             display            questions answered ends
    {F::Silence,        D::Status,         kNo,               Ending::Demo},
    {F::Silence,        D::EncoderSignal,  kNo,               Ending::Demo},
    {F::Silence,        D::SignalStrength, kNo,               Ending::Demo},
    {F::Silence,        D::Position,       kNo,               Ending::Demo},
    {F::Silence,        D::Engineering,    kNo,               Ending::Demo},
    // Yes finds nothing on the dangling port: asked again.
    {F::Disconnect,     D::Status,         kYesThenNo,        Ending::Demo},
    {F::Disconnect,     D::EncoderSignal,  kYesThenNo,        Ending::Demo},
    {F::Disconnect,     D::SignalStrength, kYesThenNo,        Ending::Demo},
    {F::Disconnect,     D::Position,       kYesThenNo,        Ending::Demo},
    {F::Disconnect,     D::Engineering,    kYesThenNo,        Ending::Demo},
    // Plugged in again before Yes: the same display acquires on.
    {F::Reconnect,      D::Status,         kYes,              Ending::Live},
    {F::Reconnect,      D::EncoderSignal,  kYes,              Ending::Live},
    {F::Reconnect,      D::SignalStrength, kYes,              Ending::Live},
    {F::Reconnect,      D::Position,       kYes,              Ending::Live},
    {F::Reconnect,      D::Engineering,    kYes,              Ending::Live},
    // A lost byte costs a sample, never the connection.
    {F::DroppedBytes,   D::Status,         kNever,            Ending::Live},
    {F::DroppedBytes,   D::EncoderSignal,  kNever,            Ending::Live},
    {F::DroppedBytes,   D::SignalStrength, kNever,            Ending::Live},
    {F::DroppedBytes,   D::Position,       kNever,            Ending::Live},
    {F::DroppedBytes,   D::Engineering,    kNever,            Ending::Live},
    // A spoilt byte costs a sample, and no spoilt sample is kept.
    {F::CorruptedBytes, D::Status,         kNever,            Ending::Live},
    {F::CorruptedBytes, D::EncoderSignal,  kNever,            Ending::Live},
    {F::CorruptedBytes, D::SignalStrength, kNever,            Ending::Live},
    {F::CorruptedBytes, D::Position,       kNever,            Ending::Live},
    {F::CorruptedBytes, D::Engineering,    kNever,            Ending::Live},
    // The electronics plugged in are not accepted: Yes asks again, and the search of every port
    // says why it found nothing.
    {F::WrongVersion,   D::Status,         kYesThenSearch,    Ending::Demo},
    {F::WrongVersion,   D::EncoderSignal,  kYesThenSearch,    Ending::Demo},
    {F::WrongVersion,   D::SignalStrength, kYesThenSearch,    Ending::Demo},
    {F::WrongVersion,   D::Position,       kYesThenSearch,    Ending::Demo},
    {F::WrongVersion,   D::Engineering,    kYesThenSearch,    Ending::Demo},
    // Found at the slower speed; every display works at it.
    {F::Baud9600Only,   D::Status,         kNever,            Ending::Live},
    {F::Baud9600Only,   D::EncoderSignal,  kNever,            Ending::Live},
    {F::Baud9600Only,   D::SignalStrength, kNever,            Ending::Live},
    {F::Baud9600Only,   D::Position,       kNever,            Ending::Live},
    {F::Baud9600Only,   D::Engineering,    kNever,            Ending::Live},
};
// clang-format on

using FaultMatrix = FaultMatrixTest;

TEST_P(FaultMatrix, AsksAsListedAndSavesOnlyWhatTheElectronicsSent) {
    ASSERT_NO_FATAL_FAILURE(startLiveOnTheDisplay());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(beginTheFault());
    ASSERT_FALSE(HasFatalFailure());
    meetTheFault();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(reachTheEnding());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(saveAndCheckTheHeldSamples());
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultMatrix, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<MatrixCase>& tested) {
                             return std::string(faultName(tested.param.fault)) + "On" +
                                    displayName(tested.param.display);
                         });

} // namespace
} // namespace orvex::test::matrix
