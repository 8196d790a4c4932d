/*
 * Brings up the simulator and the program's windows in one process and drives them from the test's
 * own thread. Nothing in the program moves by itself between calls that turn the event loop, so
 * tests act through click() or choose() and then wait with runUntil() for the result. SetUp()
 * makes the configuration folder first, because the simulator and the program both rely on it. The
 * message answerer works from a timer and therefore also needs the loop to turn.
 */
#include "support/program_fixture.h"

#include "main/commands/device_commands.h"
#include "main/form_components.h"
#include "main/main_form.h"
#include "main/main_menu.h"
#include "widgets/speed_button.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

using namespace orvex::main;
using namespace orvex::widgets;

namespace orvex::test {

void ProgramTest::SetUp() {
    // The port map exists from the start, so only the simulator's entry is a port at all.
    home = std::make_unique<ConfigHome>();
}

void ProgramTest::TearDown() {
    // The program goes before the simulator it is linked to, and the folder outlives both.
    program.reset();
    sim.reset();
    EXPECT_TRUE(answers.unexpected().isEmpty())
        << "unexpected message: " << answers.unexpected().first().text.toStdString();
    home.reset();
}

ze70sim::Config ProgramTest::simConfig() {
    ze70sim::Config config;
    config.port = kSimPort;
    config.pacing = false;
    config.signal.amplitude = ze70sim::levelAmplitude(ze70sim::LevelName::Optimal);
    return config;
}

void ProgramTest::startSimulator(const ze70sim::Config& config) {
    sim = std::make_unique<ze70sim::Simulator>(config);
    sim->start();
}

void ProgramTest::createProgram(int foundPauseMs) {
    ControllerOptions options;
    // Termination is only counted, so the test process carries on and can check the number.
    options.terminate = [this] { ++terminations; };
    options.foundTextPauseMs = foundPauseMs;
    program = std::make_unique<ProgramWindows>(std::move(options));
}

void ProgramTest::startProgram(int foundPauseMs) {
    // A program made earlier by createProgram() is kept, and `foundPauseMs` then has no effect.
    if (!program) {
        createProgram(foundPauseMs);
    }
    program->start();
}

void ProgramTest::startLive(const ze70sim::Config& config) {
    startSimulator(config);
    startProgram();
    // A failed ASSERT returns from this helper only; the calling test goes on unless it checks for
    // the failure itself.
    ASSERT_FALSE(state().demoMode);
    ASSERT_TRUE(runUntil([this] { return acquiring(); }));
}

bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the time, so one that already holds succeeds even with a zero
    // timeout.
    while (!done()) {
        if (timer.elapsed() > timeout.count()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents() leaves objects released with deleteLater() alone when no outer loop
        // runs, so their deletion is sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void runFor(std::chrono::milliseconds duration) {
    // The condition never holds, so the timeout becomes the duration and the false result carries
    // no meaning.
    runUntil([] { return false; }, duration);
}

bool ProgramTest::runUntilServed(std::chrono::milliseconds timeout) {
    return runUntil([this] { return controller().dispatcher().pending() == ReadWriteRequest::None; },
                    timeout);
}

QString ProgramTest::title() {
    return form().windowTitle();
}

bool ProgramTest::acquiring() {
    return link() != nullptr && link()->IsAcquiring();
}

QString ProgramTest::configPath(const QString& name) const {
    return homePath() + QStringLiteral("/orvex/") + name;
}

void ProgramTest::answerCommandBoxes(const CommandUi& ui) {
    // The cast gives null both when there are no device commands and when they are of another
    // type.
    auto* commands = dynamic_cast<DeviceCommands*>(controller().deviceCommands());
    ASSERT_NE(commands, nullptr) << "the program has no device commands";
    commands->setUi(ui);
}

void ProgramTest::click(const char* buttonName) {
    auto* button = qobject_cast<SpeedButton*>(form().components().byName(QString::fromLatin1(buttonName)));
    ASSERT_NE(button, nullptr) << buttonName;
    ASSERT_TRUE(button->isEnabled()) << buttonName << " is disabled";
    button->click();
}

void ProgramTest::choose(const char* itemName) {
    QAction* item = form().menu().item(QString::fromLatin1(itemName));
    ASSERT_NE(item, nullptr) << itemName;
    // Triggering a disabled action does nothing, so without this check the test would go on as if
    // the item had been chosen.
    ASSERT_TRUE(item->isEnabled()) << itemName << " is disabled";
    item->trigger();
}

// An unknown name also gives false, so a test expecting a disabled button passes on a misspelt
// one.
bool ProgramTest::buttonEnabled(const char* buttonName) {
    QWidget* button = form().components().byName(QString::fromLatin1(buttonName));
    return button != nullptr && button->isEnabled();
}

bool ProgramTest::menuEnabled(const char* itemName) {
    QAction* item = form().menu().item(QString::fromLatin1(itemName));
    return item != nullptr && item->isEnabled();
}

} // namespace orvex::test
