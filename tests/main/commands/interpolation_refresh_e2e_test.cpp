// After anything that can leave the electronics at another interpolation or output frequency than
// the main window last read — a software reset, an engineering write, closing the engineering
// display, a reconnect — the window reads both again: the boxes show them and positions are scaled
// by the new interpolation. The whole program offscreen against the simulated electronics.
#include "dialog_driver.h"
#include "dialogs/engineering_display.h"
#include "dialogs/radio_dialog.h"
#include "main/form_components.h"
#include "main/main_form.h"
#include "support/program_fixture.h"
#include "widgets/value_box.h"
#include "ze70_registers.hpp"
#include "zecmds.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <ostream>

using namespace orvex::core;
using namespace orvex::dialogs;
using namespace orvex::main;

namespace orvex::test {
namespace {

using namespace std::chrono_literals;

constexpr double kScaleAt = 10.0; // periods: a position far from zero
constexpr int kZE70Family = 1;

// The output-frequency texts of a ZE70c, as the Status and Setup display shows them.
QString frequencyText(int code) {
    switch (code) {
    case 1:
        return QStringLiteral(" 7.2 MHz");
    case 3:
        return QStringLiteral(" 1.8 MHz");
    default:
        return {};
    }
}

// What the electronics run at: interpolation N and output frequency code.
struct Setting {
    int interpolation = 4096;
    int frequency = 1;
};

class InterpolationRefresh;

struct Trigger {
    const char* name;
    Setting powerOn;       // the simulated electronics' power-on values
    Setting shownBefore;   // what the window reads at start-up
    Setting expectedAfter; // what the electronics run at after the trigger
    void (InterpolationRefresh::*act)();
};

void PrintTo(const Trigger& trigger, std::ostream* out) {
    *out << trigger.name;
}

class InterpolationRefresh : public ProgramTest, public testing::WithParamInterface<Trigger> {
public:
    // Left behind by another program before this one starts: the window reads these at start-up and
    // the electronics lose them with a reset.
    void softwareReset() {
        answers.answer(QStringLiteral("OK"));
        ASSERT_NO_FATAL_FAILURE(choose("SoftwareSystemReset1"));
        ASSERT_TRUE(runUntil([this] { return sim->counters().resets == 1; }));
        ASSERT_TRUE(runUntil([this] { return settledLive(); }));
    }

    // The engineer writes both registers from the engineering display; the main window is checked
    // while the display is still open.
    void engineeringWrite() {
        ASSERT_NO_FATAL_FAILURE(openEngineeringDisplay(true));
        ASSERT_NO_FATAL_FAILURE(writeFromEngineeringDisplay(QStringLiteral("833FF0"))); // interpolation 1024
        ASSERT_NO_FATAL_FAILURE(writeFromEngineeringDisplay(QStringLiteral("820003")));
    }

    // The registers change while the display is closing (another program on the line, say): the
    // values read when the engineering display has closed are the ones that count.
    void engineeringClose() {
        ASSERT_NO_FATAL_FAILURE(openEngineeringDisplay(false));
        program->engineering()->close();
        ASSERT_TRUE(runUntil([this] {
            return !acquiring() && controller().dispatcher().pending() == ReadWriteRequest::CloseEngineering;
        }));
        ASSERT_NO_FATAL_FAILURE(writeBehindTheProgram({1024, 3}));
        ASSERT_TRUE(runUntil(
            [this] { return settledLive() && state().currentDisplay == DisplayMode::StatusAndSetup; }));
    }

    // The electronics lose their power while the line is down and come back at power-on values.
    void reconnect() {
        answers.answer(QStringLiteral("Yes"), [this] {
            sim.reset();
            ze70sim::Config config = configFor({4096, 1});
            startSimulator(config);
        });
        sim->setSilent(true);
        ASSERT_TRUE(runUntil([this] { return answers.seen().size() == 1; }));
        ASSERT_TRUE(runUntil([this] { return settledLive(); }));
    }

protected:
    static ze70sim::Config configFor(Setting powerOn) {
        ze70sim::Config config = simConfig();
        config.interpolation = powerOn.interpolation;
        config.frequencyRegister = static_cast<std::uint16_t>(powerOn.frequency);
        config.motion.start = kScaleAt;
        return config;
    }

    bool settledLive() {
        return answers.pendingAnswers() == 0 && driver.pending() == 0 &&
               controller().dispatcher().pending() == ReadWriteRequest::None && acquiring();
    }

    // Writes both registers past the program, as another program on the line would. Only while the
    // program does not use the port.
    void writeBehindTheProgram(Setting setting) {
        const bool ownPort = !program || link() == nullptr || !link()->PortOpen();
        if (ownPort) {
            ASSERT_EQ(OpenPort(kSimPort), 0);
            ASSERT_EQ(ConfigPort(kSimPort, 100, 38400), 0);
        }
        const auto write = [](std::uint8_t reg, int data) {
            return SyncAndWrite(kSimPort, kZE70Family,
                                ze70::registerWord(ze70::kWriteBit | reg, static_cast<std::uint16_t>(data)));
        };
        EXPECT_EQ(write(ze70::reg::InterpDepth, (setting.interpolation - 1) * 16), 1);
        EXPECT_EQ(write(ze70::reg::StateFreq, setting.frequency), 1);
        if (ownPort) {
            ClosePort(kSimPort);
        }
    }

    void openEngineeringDisplay(bool writesEnabled) {
        if (writesEnabled) {
            driver.onNext<TRadioDialog>([](TRadioDialog& d) {
                d.setItemIndex(0);
                DialogDriver::clickButton(d, "OKBtn");
            });
            ASSERT_NO_FATAL_FAILURE(choose("EngineeringDisplay1"));
            ASSERT_TRUE(runUntil([this] { return driver.pending() == 0; }));
        }
        ASSERT_NO_FATAL_FAILURE(choose("Engineering1"));
        ASSERT_TRUE(runUntil([this] { return program->engineering()->isVisible() && settledLive(); }));
    }

    void writeFromEngineeringDisplay(const QString& hex) {
        TEngineeringDisplay& engineering = *program->engineering();
        const std::size_t writes = sim->writes().size();
        engineering.findChild<QLineEdit*>(QStringLiteral("writedatabox"))->setText(hex);
        engineering.findChild<QPushButton*>(QStringLiteral("writedatabutton"))->click();
        ASSERT_TRUE(runUntil([&] { return sim->writes().size() > writes && settledLive(); }))
            << hex.toStdString();
    }

    void expectShown(Setting setting, const char* when) {
        const FormComponents& c = form().components();
        EXPECT_EQ(c.InterpolationBox->text(), QString::number(setting.interpolation)) << when;
        EXPECT_EQ(c.FrequencyBox->text(), frequencyText(setting.frequency)) << when;
        EXPECT_EQ(state().conversion.interpolationScale, static_cast<float>(setting.interpolation) / 4096.0f)
            << when;
    }

    // The position in counts as the Status and Setup display shows it.
    long long shownPosition() {
        QString text = form().components().EncoderPositionText->text();
        return text.remove(QLatin1Char(',')).toLongLong();
    }

    DialogDriver driver;
};

TEST_P(InterpolationRefresh, BoxesAndPositionScalingFollowTheElectronics) {
    const Trigger& trigger = GetParam();
    startSimulator(configFor(trigger.powerOn));
    if (trigger.shownBefore.interpolation != trigger.powerOn.interpolation) {
        ASSERT_NO_FATAL_FAILURE(writeBehindTheProgram(trigger.shownBefore));
    }
    startProgram();
    ASSERT_FALSE(state().demoMode);
    ASSERT_TRUE(runUntil([this] { return settledLive(); }));
    expectShown(trigger.shownBefore, "before");

    (this->*trigger.act)();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(sim->registerValue(ze70::reg::InterpDepth), (trigger.expectedAfter.interpolation - 1) * 16);
    expectShown(trigger.expectedAfter, "after");

    if (program->engineering()->isVisible()) {
        program->engineering()->close();
    }
    ASSERT_TRUE(
        runUntil([this] { return settledLive() && state().currentDisplay == DisplayMode::StatusAndSetup; }));
    // Two periods of the scale further on, the display moves by two periods of N counts each.
    const auto polledSamples = [this] { return sim->counters().replies / 4; };
    ASSERT_TRUE(runUntil([&, from = polledSamples()] { return polledSamples() >= from + 10; }));
    const long long before = shownPosition();
    ze70sim::MotionConfig moved;
    moved.start = kScaleAt + 2.0;
    sim->setMotion(moved);
    const long long expected = before + 2LL * trigger.expectedAfter.interpolation;
    EXPECT_TRUE(runUntil([&] { return shownPosition() == expected; }, 5s))
        << "shows " << shownPosition() << ", expected " << expected;
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, InterpolationRefresh,
    testing::Values(
        Trigger{"SoftwareReset", {4096, 1}, {1024, 3}, {4096, 1}, &InterpolationRefresh::softwareReset},
        Trigger{"EngineeringWrite", {4096, 1}, {4096, 1}, {1024, 3}, &InterpolationRefresh::engineeringWrite},
        Trigger{"EngineeringClose", {4096, 1}, {4096, 1}, {1024, 3}, &InterpolationRefresh::engineeringClose},
        Trigger{"Reconnect", {1024, 3}, {1024, 3}, {4096, 1}, &InterpolationRefresh::reconnect}),
    [](const testing::TestParamInfo<Trigger>& tested) { return std::string(tested.param.name); });

} // namespace
} // namespace orvex::test
