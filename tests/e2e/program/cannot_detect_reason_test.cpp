// A search that finds nothing says why: the Cannot Detect question keeps its text and shows one more
// line with the reason the program found (electronics of another version, a port held by another
// program, an unplugged adapter, no port at all).
#include "main/control/connection_questions.h"
#include "support/program_fixture.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace orvex::test {
namespace {

// The question's own text, as the technician reads it.
const QString kCannotDetect = QStringLiteral(
    "Cannot Detect Orvex Electronics. Please Verify that Orvex Electronics are connected to COM Port of the "
    "computer and that the power LED for the electronics is on.  Click 'retry' to atempt to connect to "
    "electronics or 'ignore' to start the software in Demo Mode.");

// Holds a device as another program holding the port does (exclusive mode and a lock).
class OtherProgram {
public:
    // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the device from
    // becoming the test's controlling terminal.
    explicit OtherProgram(const std::string& device)
        : fd_(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
        // Exclusive mode makes later opens fail with EBUSY, but not for a privileged process; the
        // lock also reaches a program that tests for one. If the open failed, nothing is held.
        if (fd_ >= 0) {
            ::ioctl(fd_, TIOCEXCL);
            ::flock(fd_, LOCK_EX | LOCK_NB);
        }
    }
    // Closing the descriptor also gives up the lock; a failed open left -1, which must not be
    // closed.
    ~OtherProgram() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same descriptor a second time.
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

private:
    int fd_;
};

// The reason is a function and not a fixed string because the device path and the home folder are
// known only once the test runs. The arrange function fills in whichever of the two pointers its
// case needs.
struct ReasonCase {
    const char* name;
    std::function<void(std::unique_ptr<ze70sim::Simulator>&, std::unique_ptr<OtherProgram>&)> arrange;
    std::function<QString(const ze70sim::Simulator*, const QString& home)> reason;
};

// Cases print by name in test reports.
void PrintTo(const ReasonCase& c, std::ostream* os) {
    *os << c.name;
}

class CannotDetectReason : public ProgramTest, public ::testing::WithParamInterface<ReasonCase> {
protected:
    void arrange() { GetParam().arrange(sim, holder); }
    QString home() const { return homePath(); }
    // A member of the derived class, so it is destroyed before the simulator held by the base
    // class, even when an assertion ends the test early.
    std::unique_ptr<OtherProgram> holder;
};

ze70sim::Config com3() {
    ze70sim::Config config;
    config.port = kSimPort;
    config.pacing = false;
    return config;
}

// The ports are arranged before the program is created and started, because the search runs inside
// start(). The answer is queued before that call too: the question is asked and answered before
// start() returns, so no waiting is needed afterwards.
TEST_P(CannotDetectReason, TheQuestionKeepsItsTextAndSaysWhy) {
    arrange();
    createProgram();
    answers.answer(QStringLiteral("Ignore"));
    program->start();
    // Stops here when no question was asked, as first() below needs an entry.
    ASSERT_EQ(answers.seen().size(), 1);
    const SeenMessage& question = answers.seen().first();
    EXPECT_EQ(question.text, kCannotDetect);
    // The simulator pointer is null in the case without a port, whose reason function does not use
    // it.
    EXPECT_EQ(question.detail, GetParam().reason(sim.get(), home()));
    EXPECT_EQ(question.buttons, (QStringList{"Retry", "Ignore", "Help"}));
    EXPECT_TRUE(state().demoMode);
    holder.reset();
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Reasons, CannotDetectReason,
    ::testing::Values(
        ReasonCase{"ElectronicsOfAnotherVersion",
                   [](auto& sim, auto&) {
                       ze70sim::Config config = com3();
                       // The register value is shown as four hexadecimal digits: 0x0999 reads as
                       // version 0999.
                       config.versionRegister = 0x0999;
                       sim = std::make_unique<ze70sim::Simulator>(config);
                       sim->start();
                   },
                   [](const ze70sim::Simulator*, const QString&) {
                       return QStringLiteral(
                           "ZE70x electronics found on COM3, version 0999 is not supported");
                   }},
        ReasonCase{"PortHeldByAnotherProgram",
                   [](auto& sim, auto& holder) {
                       sim = std::make_unique<ze70sim::Simulator>(com3());
                       sim->start();
                       // The device path is taken from the simulator after its start, and the
                       // holder must have the device before the program looks for it.
                       holder = std::make_unique<OtherProgram>(sim->devicePath());
                   },
                   [](const ze70sim::Simulator* sim, const QString&) {
                       return QStringLiteral("COM3 (%1) is in use by another program")
                           .arg(QString::fromStdString(sim->devicePath()));
                   }},
        ReasonCase{
            "AdapterUnplugged",
            [](auto& sim, auto&) {
                sim = std::make_unique<ze70sim::Simulator>(com3());
                sim->start();
                sim->disconnect();
            },
            [](const ze70sim::Simulator* sim, const QString&) {
                // read_symlink gives the target as written in the link without following it, so it
                // still works when the device is gone.
                return QStringLiteral("COM3 (%1) is not connected \u2014 the port map entry com3 leads to "
                                      "a device that is not there")
                    .arg(QString::fromStdString(std::filesystem::read_symlink(sim->portPath()).string()));
            }},
        ReasonCase{
            "NoPortAtAll", [](auto&, auto&) {},
            [](const ze70sim::Simulator*, const QString& home) {
                return QStringLiteral("No COM ports: the port map %1/orvex/ports has no entries").arg(home);
            }}),
    [](const auto& tp) { return std::string(tp.param.name); });

} // namespace
} // namespace orvex::test
