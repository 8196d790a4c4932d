// The engineering display fed by the real read-all thread from simulated electronics over a
// pseudo-terminal, and an engineering write from its write row to the electronics and back.
#include "dialogs/engineering_display.h"
#include "dialogs/engineering_display_host.h"
#include "link/electronics_link.h"
#include "setup_form_driver.h"
#include "ze70sim/simulator.hpp"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace orvex::dialogs;
using namespace orvex::link;

namespace orvex {
namespace {

// The simulator's configuration and the link both take this number, which is how the two ends
// meet.
constexpr int kPort = 9;

// Polls the condition while serving Qt events on the test's own thread, so the display can react
// while the read-all thread works. The condition is tested before the deadline, so one that
// already holds succeeds at once; a false return means the timeout passed first.
bool runUntil(const std::function<bool()>& done, std::chrono::seconds timeout = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    // The condition may turn true with events still queued, so one more round delivers them before
    // the caller looks at the widgets.
    QApplication::processEvents();
    return true;
}

// The main window's part in an engineering write, as its request dispatcher serves it: stop the
// read-all thread, write the word after a sync, start reading again.
class DispatchingHost final : public EngineeringDisplayHost {
public:
    void EngineeringDisplayActivated() override {}
    void EngineeringDisplayClosed() override {}
    void EngineeringWriteRequested(std::uint32_t word) override {
        // RequestStop only asks; the word may go out once IsAcquiring turns false, since the
        // read-all thread uses the same link. If that wait times out, ASSERT_TRUE leaves this
        // method early, so nothing is written and writeOk stays false.
        link->RequestStop();
        ASSERT_TRUE(runUntil([&] { return !link->IsAcquiring(); }));
        writeOk = link->WriteRegisterWord(static_cast<int32_t>(word));
        link->StartReadAll();
    }

    ElectronicsLink* link = nullptr;
    bool writeOk = false;
};

class EngineeringOnSimulator : public ::testing::Test {
protected:
    void SetUp() override {
        ze70sim::Config config;
        config.port = kPort;
        config.pacing = false;
        sim = std::make_unique<ze70sim::Simulator>(config);
        // The simulator has to be running before FindElectronics looks for it below.
        sim->start();
        WindowSide side;
        // The link gets a bare pointer to the display, so the display must outlive it. TearDown
        // resets the link first, and the display is a member declared before it.
        side.engineering = &display;
        link = std::make_unique<ElectronicsLink>(kPort, side);
        host.link = link.get();
        QString found;
        auto type = ze70::ElectronicsType::ZE70c;
        ASSERT_TRUE(link->FindElectronics(found, type)) << found.toStdString();
        display.show();
    }
    // Undoes SetUp backwards: reading stops, then the link goes, and only then the simulator it
    // talks to.
    void TearDown() override {
        link->RequestStop();
        EXPECT_TRUE(runUntil([&] { return !link->IsAcquiring(); }));
        link.reset();
        sim->stop();
    }

    // A box is found through its caption: the label with exactly this text names its edit box as
    // buddy. A missing caption fails the test and gives null.
    QLineEdit* boxBeside(const QString& caption) {
        for (QLabel* label : display.findChildren<QLabel*>()) {
            if (label->text() == caption) {
                return qobject_cast<QLineEdit*>(label->buddy());
            }
        }
        ADD_FAILURE() << "no caption " << caption.toStdString();
        return nullptr;
    }

    DispatchingHost host;
    TEngineeringDisplay display{host};
    std::unique_ptr<ze70sim::Simulator> sim;
    std::unique_ptr<ElectronicsLink> link;
};

TEST_F(EngineeringOnSimulator, PassesFillTheBoxesAndAWriteComesBack) {
    link->StartReadAll();
    QLineEdit* version = boxBeside("Version Addr 20");
    QLineEdit* indexAngle = boxBeside("IndexAng Addr 04");
    ASSERT_NE(version, nullptr);
    ASSERT_NE(indexAngle, nullptr);
    ASSERT_TRUE(runUntil([&] { return !version->text().isEmpty(); }));
    EXPECT_EQ(version->text(), "0415");
    EXPECT_EQ(boxBeside("Interp Depth Addr 03")->text(), "FFF0"); // interpolation 4096
    EXPECT_EQ(boxBeside("Power On Time")->text(), "000004D2");    // 1234 hours
    EXPECT_EQ(boxBeside("Power On Cycles")->text(), "00000038");  // 56

    display.SetWriteEnabled(true);
    auto* writeBox = display.findChild<QLineEdit*>(QStringLiteral("writedatabox"));
    // The six digits form one word, 0x84012A: the upper byte 0x84 arrives as the register byte and
    // the lower sixteen bits, 0x012A, as the data. Lower case is typed on purpose of the check, as
    // the box later shows 012A.
    QTest::keyClicks(writeBox, "84012a");
    QTest::mouseClick(display.findChild<QPushButton*>(QStringLiteral("writedatabutton")), Qt::LeftButton);
    EXPECT_TRUE(host.writeOk);
    const auto written = sim->lastWrite();
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->registerByte, 0x84);
    EXPECT_EQ(written->data, 0x012A);
    // The write to register byte 0x84 shows up in the box for address 04, but only after a later
    // read pass, hence the wait.
    EXPECT_TRUE(runUntil([&] { return indexAngle->text() == "012A"; })) << indexAngle->text().toStdString();
}

} // namespace
} // namespace orvex
