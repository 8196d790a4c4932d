/*
 * Carries out the steps of a test case that puts one display of the program through one fault of
 * the simulated electronics. The steps share state and depend on their order: go live on the
 * display, begin the fault, answer the expected questions or ride through without any, reach the
 * ending, then save the held samples and check the file. The sample counts noted before the fault
 * and at the first question later decide how many rows the file must have. Waits for the program
 * also end when an unexpected question appears, so that a case fails with the text of that
 * question.
 */
#include "fault_matrix_fixture.h"

#include "dialogs/engineering_display.h"
#include "link/electronics_link.h"
#include "main/commands/command_ui.h"
#include "main/commands/device_commands.h"
#include "saved_file.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <thread>

using namespace orvex::core;
using namespace orvex::dialogs;
using namespace orvex::link;
using namespace orvex::main;

namespace orvex::test::matrix {

namespace {

using namespace std::chrono_literals;

// The wording the technician reads.
constexpr const char* kCommunicationErrorText =
    "Error communicating with Orvex Electronics. Please check connections and click 'Yes' to try "
    "reconnecting on current COM port, click 'All' to restart data collection and search all COM ports, "
    "or 'NO' to resume using the program in Demo Mode";
constexpr const char* kCannotDetectText =
    "Cannot Detect Orvex Electronics. Please Verify that Orvex Electronics are connected to COM Port of the "
    "computer and that the power LED for the electronics is on.  Click 'retry' to atempt to connect to "
    "electronics or 'ignore' to start the software in Demo Mode.";
constexpr const char* kUnsupportedVersionReason =
    "ZE70c electronics found on COM3, version 0515 is not supported";
constexpr const char* kDemoTitle = "Tessel Orvex Software - Demo Mode";

// The electronics come back this long after the cable is pulled, timed by the simulator.
constexpr double kReconnectAfterSeconds = 0.5;
// Bits 8..11 of the version register must read 4.
constexpr uint16_t kUnsupportedVersion = 0x0515;
// One byte in a hundred: 100 spoilt bytes take about 10,000 bytes of traffic, 30 take about 3,000.
constexpr double kFaultProbability = 0.01;

// How much each display acquires before the fault, and again after it.
constexpr int kPolledSamples = 30;
constexpr int kStreamedSamples = 150;
// Progress of the engineering display is counted in replies of the simulator, because the status
// samples held do not show it.
constexpr uint64_t kEngineeringReplies = 60;
// Bytes lost or spoilt before a display has ridden through the fault: a polled display waits out a
// read time-out for each lost byte, a stream loses no time.
constexpr uint64_t kPolledFaultedBytes = 30;
constexpr uint64_t kStreamedFaultedBytes = 100;

// No wait lasts for ever: a display that hangs fails its case.
constexpr auto kDeadline = 60s;

// Limits the failure message to the first rows found implausible; their total is still printed.
constexpr int kShownRows = 10;

// Indexed by the value of Display, so the rows must keep the order of that enum. A null first
// entry means that no menu choice is needed to reach the display. The engineering row saves
// through the item and data set of the status display.
const DisplayWay kWays[] = {
    // Display::Status
    {nullptr, DisplayMode::StatusAndSetup, DataSet::SetupStatus, "StatusandSetup1", "matrix.man",
     "ze701.1setupandstatus", 5, 5},
    // Display::EncoderSignal
    {"Lissajous1", DisplayMode::EncoderSignal, DataSet::EncoderSignal, "EncoderSignal1", "matrix.lis",
     "ze701.1encodersignal", 2, 5},
    // Display::SignalStrength
    {"SignalMonitor1", DisplayMode::SignalStrength, DataSet::SignalStrength, "SignalStrengthData1",
     "matrix.str", "ze701.1signalstrength", 5, 4},
    // Display::Position
    {"EncoderPositionPlot1", DisplayMode::EncoderPosition, DataSet::PositionVelocity,
     "PositionandVelocityData1", "matrix.pos", "ze701.1positionvelocity", 5, 3},
    // Display::Engineering
    {"Engineering1", DisplayMode::Engineering, DataSet::SetupStatus, "StatusandSetup1", "matrix.man",
     "ze701.1setupandstatus", 5, 5},
};

// Separates the polled data set from the streamed ones. The answer picks the number of samples to
// wait for, the number of faulted bytes to wait for, and how rows from a corrupting line are
// judged.
bool polled(DataSet dataSet) {
    return dataSet == DataSet::SetupStatus;
}

} // namespace

const DisplayWay& wayTo(Display display) {
    return kWays[static_cast<int>(display)];
}

void FaultMatrixTest::SetUp() {
    ProgramTest::SetUp();
    ASSERT_TRUE(files_.isValid());
}

// The simulator runs on the model clock of the test, whose step count is later used to judge the
// saved rows. The same truth_ that sets up the simulator here is what those rows are compared
// with.
ze70sim::Config FaultMatrixTest::matrixConfig() const {
    ze70sim::Config config = simConfig();
    config.seed = 7;
    config.modelClock = clock_.modelClock();
    truth_.applyTo(config);
    // Both faults need the cable back in. A plain Disconnect gets no reconnection time here.
    if (tested().fault == Fault::Reconnect || tested().fault == Fault::WrongVersion) {
        config.faults.reconnectAfterSeconds = kReconnectAfterSeconds;
    }
    // The baud rate is part of the start configuration, which is why beginTheFault has nothing
    // left to do for this case.
    if (tested().fault == Fault::Baud9600Only) {
        config.baud = 9600;
    }
    return config;
}

// True when the dispatcher has no request waiting. The waits combine it with acquiring() and the
// display mode, so that they do not end halfway through a change of display.
bool FaultMatrixTest::settled() {
    return controller().dispatcher().pending() == ReadWriteRequest::None;
}

// Until the ring has filled once, the write index is the number of samples; after that the index
// starts over and the whole ring counts. At index 40 a ring of 1000 holds 40 samples, or 1000 if
// ringFull is set.
int FaultMatrixTest::held(DataSet dataSet) {
    const RingState& ring = link()->ringState(dataSet);
    return ring.ringFull ? link()->ringSize(dataSet) : ring.writeIndex;
}

// For failure messages: one line per question with the answer given. Expected questions come first
// and unexpected ones after them, so the order between the two groups is not shown.
QString FaultMatrixTest::questionsSeen() {
    QStringList texts;
    for (const SeenMessage& message : answers.seen()) {
        texts.append(message.text + QStringLiteral(" -> ") + message.answer);
    }
    for (const SeenMessage& message : answers.unexpected()) {
        texts.append(QStringLiteral("(unexpected) ") + message.text + QStringLiteral(" -> ") +
                     message.answer);
    }
    return texts.join(QLatin1Char('\n'));
}

void FaultMatrixTest::answerSaveDialogs() {
    // Every other box stays the program's own, so that a failed save shows and fails the case.
    CommandUi ui = defaultCommandUi();
    // The path is read when the dialog is asked for, not now, so saveAndCheckTheHeldSamples can
    // set savePath_ later.
    ui.chooseSaveFile = [this](QWidget*, const SaveFileRequest&) { return savePath_; };
    ASSERT_NO_FATAL_FAILURE(answerCommandBoxes(ui));
}

void FaultMatrixTest::startLiveOnTheDisplay() {
    startSimulator(matrixConfig());
    startProgram();
    ASSERT_FALSE(state().demoMode) << "the electronics were not found";
    ASSERT_NO_FATAL_FAILURE(waitWithoutQuestion([this] { return acquiring(); }, "live after the start"));
    answerSaveDialogs();
    // A fatal failure inside answerSaveDialogs returns only from that method, so it is checked for
    // here before going on.
    ASSERT_FALSE(HasFatalFailure());

    const DisplayWay& to = way();
    const DataSet dataSet = to.dataSet;
    const int samples = polled(dataSet) ? kPolledSamples : kStreamedSamples;
    if (to.mode == DisplayMode::Engineering) {
        // The status samples it leaves to save are those taken before it opened.
        ASSERT_NO_FATAL_FAILURE(
            waitWithoutQuestion([&] { return held(dataSet) >= samples; }, "status samples"));
        // Start of the gap in the status samples; closeTheEngineeringDisplay records its end.
        stepsAtEngineering_ = clock_.steps();
        ASSERT_NO_FATAL_FAILURE(choose(to.viewItem));
        ASSERT_NO_FATAL_FAILURE(waitWithoutQuestion(
            [this] {
                return settled() && acquiring() && program->engineering()->isVisible() &&
                       state().currentDisplay == DisplayMode::Engineering;
            },
            "the engineering display reading"));
        // Counted from here, so that replies spent on start-up and on opening the display do not
        // count: from 500 replies the wait ends at 560.
        const uint64_t from = sim->counters().replies;
        ASSERT_NO_FATAL_FAILURE(
            waitWithoutQuestion([&] { return sim->counters().replies >= from + kEngineeringReplies; },
                                "the engineering display's reads"));
        return;
    }
    if (to.viewItem != nullptr) {
        ASSERT_NO_FATAL_FAILURE(choose(to.viewItem));
        ASSERT_NO_FATAL_FAILURE(
            waitWithoutQuestion([&] { return settled() && acquiring() && state().currentDisplay == to.mode; },
                                "the display acquiring"));
    }
    ASSERT_NO_FATAL_FAILURE(
        waitWithoutQuestion([&] { return held(dataSet) >= samples; }, "samples on the display"));
}

// Runs the program until the condition holds. An unexpected question ends the wait as well and is
// checked first, so the case reports that question at once instead of a time-out a minute later.
void FaultMatrixTest::waitWithoutQuestion(const std::function<bool()>& done, const char* what) {
    const bool reached = runUntil([&] { return done() || !answers.unexpected().isEmpty(); }, kDeadline);
    ASSERT_TRUE(answers.unexpected().isEmpty()) << what << ": a question came\n"
                                                << questionsSeen().toStdString();
    ASSERT_TRUE(reached) << what << ": not within " << kDeadline.count() << " s";
}

void FaultMatrixTest::beginTheFault() {
    // The questions seen are later matched by index and number with those of the case, so an
    // earlier one would shift them all.
    ASSERT_TRUE(answers.seen().isEmpty() && answers.unexpected().isEmpty())
        << "a question before the fault:\n"
        << questionsSeen().toStdString();
    heldBeforeFault_ = held(way().dataSet);
    // Queued before the fault begins, so that the first question already finds its answer.
    scriptTheAnswers();
    // The fault comes once the display has acquired, however long the machine took to get there.
    switch (tested().fault) {
    case Fault::Silence:
        sim->setSilent(true);
        break;
    case Fault::Disconnect:
    case Fault::Reconnect:
    case Fault::WrongVersion:
        sim->disconnect(); // the simulator plugs it in again when the case says so
        break;
    case Fault::DroppedBytes:
        sim->setDropProbability(kFaultProbability);
        break;
    case Fault::CorruptedBytes:
        sim->setCorruptProbability(kFaultProbability);
        break;
    case Fault::Baud9600Only:
        break; // from the start
    }
}

void FaultMatrixTest::plugInAgain() {
    if (tested().fault == Fault::WrongVersion) {
        // Changed ahead of the wait, so the register already holds the unsupported version when
        // this method returns.
        sim->setVersionRegister(kUnsupportedVersion);
    }
    // Sleeps in steps of 10 ms and handles no Qt events meanwhile. After 10 s it returns without
    // failing, and the checks that follow decide the case.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!sim->connected() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
}

void FaultMatrixTest::expectTheQuestion(const SeenMessage& message, Question question) {
    EXPECT_EQ(message.caption, QStringLiteral("Warning"));
    if (question == Question::CannotDetect) {
        EXPECT_EQ(message.text, QString::fromLatin1(kCannotDetectText));
        EXPECT_EQ(message.detail, QString::fromLatin1(kUnsupportedVersionReason));
        EXPECT_EQ(message.buttons, (QStringList{"Retry", "Ignore", "Help"}));
        return;
    }
    EXPECT_EQ(message.text, QString::fromLatin1(kCommunicationErrorText));
    EXPECT_EQ(message.detail, QString());
    // The buttons are compared in order, with Help last where it is offered.
    QStringList buttons{QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("All")};
    if (tested().display != Display::Engineering) {
        buttons.append(QStringLiteral("Help")); // not from the engineering display
    }
    EXPECT_EQ(message.buttons, buttons);
}

void FaultMatrixTest::scriptTheAnswers() {
    const MatrixCase& c = tested();
    const DataSet dataSet = way().dataSet;
    for (std::size_t i = 0; i < c.questions.size(); ++i) {
        const QString answer = QString::fromLatin1(c.questions[i].answer);
        const bool first = i == 0;
        // The cable goes back in with the first answer only, and only if that answer is Yes; a
        // later Yes finds the connection as the first one left it.
        const bool plugIn = first && answer == QStringLiteral("Yes") &&
                            (c.fault == Fault::Reconnect || c.fault == Fault::WrongVersion);
        // The flags are captured by value because the action runs after this loop has ended, when
        // references to them would dangle.
        answers.answer(answer, [this, first, plugIn, dataSet] {
            if (first) {
                heldAtQuestion_ = held(dataSet); // the acquisition has ended by now
            }
            if (plugIn) {
                plugInAgain();
            }
        });
    }
}

void FaultMatrixTest::answerTheQuestions() {
    const MatrixCase& c = tested();
    const bool demo = c.ending == Ending::Demo;
    const bool answered = runUntil(
        [&] {
            if (!answers.unexpected().isEmpty()) {
                return true;
            }
            // All of this has to hold at once: every question asked, no request waiting, no port
            // search running and the mode that the ending calls for. For a Demo ending that means
            // demoMode true and acquiring() false; for a live one it is the reverse.
            return static_cast<std::size_t>(answers.seen().size()) == c.questions.size() && settled() &&
                   !state().searching && state().demoMode == demo && acquiring() == !demo;
        },
        kDeadline);
    ASSERT_TRUE(answers.unexpected().isEmpty()) << questionsSeen().toStdString();
    ASSERT_TRUE(answered) << "asked " << answers.seen().size() << " of " << c.questions.size() << " times:\n"
                          << questionsSeen().toStdString();
    // The contents are compared only after the wait has shown that as many questions came as the
    // case lists, so each index is valid.
    for (std::size_t i = 0; i < c.questions.size(); ++i) {
        expectTheQuestion(answers.seen()[static_cast<qsizetype>(i)], c.questions[i].question);
    }
}

void FaultMatrixTest::rideThroughTheFault() {
    const MatrixCase& c = tested();
    const DataSet dataSet = way().dataSet;
    const bool engineering = c.display == Display::Engineering;
    const uint64_t repliesFrom = sim->counters().replies;
    // With 200 streamed samples held before the fault the goal is 350, capped at the ring size
    // because held() cannot grow past it. If the ring was already full, this part is met at once
    // and the count of faulted bytes alone keeps the wait going.
    const int samples = std::min(heldBeforeFault_ + (polled(dataSet) ? kPolledSamples : kStreamedSamples),
                                 link()->ringSize(dataSet));
    const uint64_t bytes = polled(dataSet) ? kPolledFaultedBytes : kStreamedFaultedBytes;
    const auto faulted = [this, &c, bytes] {
        const ze70sim::Counters counters = sim->counters();
        switch (c.fault) {
        case Fault::DroppedBytes:
            return counters.droppedBytes >= bytes;
        case Fault::CorruptedBytes:
            return counters.corruptedBytes >= bytes;
        // Other faults have no byte count to reach, so only the acquisition is waited for.
        default:
            return true;
        }
    };
    const bool through = runUntil(
        [&] {
            if (asked()) {
                return true;
            }
            const bool acquired = engineering ? sim->counters().replies >= repliesFrom + kEngineeringReplies
                                              : held(dataSet) >= samples;
            return faulted() && acquired;
        },
        kDeadline);
    // A question also ends the wait with success, so it has to be ruled out before the result
    // means anything.
    ASSERT_FALSE(asked()) << "no question expected:\n" << questionsSeen().toStdString();
    ASSERT_TRUE(through) << "the display did not acquire through the fault";
    EXPECT_TRUE(acquiring());
    EXPECT_FALSE(state().demoMode);
}

void FaultMatrixTest::meetTheFault() {
    // A case that lists no questions has to get through the fault without being asked anything.
    if (tested().questions.empty()) {
        ASSERT_NO_FATAL_FAILURE(rideThroughTheFault());
    } else {
        ASSERT_NO_FATAL_FAILURE(answerTheQuestions());
    }
}

void FaultMatrixTest::closeTheEngineeringDisplay() {
    program->engineering()->close(); // the window's close box
    ASSERT_NO_FATAL_FAILURE(waitWithoutQuestion(
        [this] { return settled() && acquiring() && state().currentDisplay == DisplayMode::StatusAndSetup; },
        "the status display live after the engineering display"));
    // The status samples taken now continue those from before the engineering display opened.
    pauses_.push_back({stepsAtEngineering_, clock_.steps()});
    // Counted from the samples held now, so the wait proves that new ones arrive after the window
    // has closed. With 40 held it ends at 70, or at the ring size if that is smaller.
    const int from = held(DataSet::SetupStatus);
    const int samples = std::min(from + kPolledSamples, link()->ringSize(DataSet::SetupStatus));
    ASSERT_NO_FATAL_FAILURE(
        waitWithoutQuestion([&] { return held(DataSet::SetupStatus) >= samples; }, "status samples"));
}

void FaultMatrixTest::reachTheEnding() {
    const MatrixCase& c = tested();
    const bool engineering = c.display == Display::Engineering;
    if (c.ending == Ending::Demo) {
        EXPECT_EQ(title(), QString::fromLatin1(kDemoTitle));
        if (engineering) {
            ASSERT_FALSE(program->engineering()->isVisible())
                << "the engineering display still shows values that are no longer read";
        }
        return;
    }
    const DataSet dataSet = way().dataSet;
    EXPECT_EQ(state().currentDisplay, way().mode) << "live again on another display";
    // The count at the question is written when the first question is answered, so this wait is
    // for cases that were asked something and came back live. The engineering display is left out
    // because its status samples resume only after it closes.
    if (heldAtQuestion_ >= 0 && !engineering) {
        // Back live after the reconnection: the display goes on acquiring.
        const int samples = std::min(heldAtQuestion_ + (polled(dataSet) ? kPolledSamples : kStreamedSamples),
                                     link()->ringSize(dataSet));
        ASSERT_NO_FATAL_FAILURE(
            waitWithoutQuestion([&] { return held(dataSet) >= samples; }, "samples after the reconnection"));
    }
    if (engineering) {
        closeTheEngineeringDisplay();
    }
}

void FaultMatrixTest::saveAndCheckTheHeldSamples() {
    const MatrixCase& c = tested();
    const DisplayWay& to = way();
    const bool demo = c.ending == Ending::Demo;
    savePath_ = files_.filePath(QString::fromLatin1(to.fileName));
    // Noted before the save, so that a message raised by saving shows up as a difference
    // afterwards.
    const int questions = static_cast<int>(answers.seen().size() + answers.unexpected().size());
    const int heldNow = held(to.dataSet);
    // A corrupting line is a finding of its own: the records it spoilt beyond doubt are counted.
    const link::RecordCounts line = link()->LineRecordCounts(to.dataSet);
    ASSERT_TRUE(menuEnabled(to.saveItem)) << to.saveItem << " is disabled: the held samples cannot be saved";
    ASSERT_NO_FATAL_FAILURE(choose(to.saveItem));
    // Live, the display the save was chosen on acquires again afterwards.
    const DisplayMode shown = to.mode == DisplayMode::Engineering ? DisplayMode::StatusAndSetup : to.mode;
    // The existence of the file does not suffice: the program must also have settled. A live case
    // has to be acquiring again on the expected display, while in demo mode acquisition stays off
    // and the display is not checked.
    ASSERT_NO_FATAL_FAILURE(waitWithoutQuestion(
        [&] {
            return QFile::exists(savePath_) && settled() && acquiring() == !demo &&
                   (demo || state().currentDisplay == shown);
        },
        "the save"));
    EXPECT_EQ(answers.seen().size() + answers.unexpected().size(), questions)
        << "a question or message on the save:\n"
        << questionsSeen().toStdString();
    // Read after the save, so the count covers the steps during which the saved samples were
    // taken.
    const long stepsMade = clock_.steps();

    const SavedFile saved = readSavedFile(savePath_, to.headerLines, to.fields);
    ASSERT_TRUE(saved.problem.isEmpty()) << saved.problem.toStdString();
    ASSERT_EQ(saved.header.value(0), QString::fromLatin1(to.typeLine));
    const int rows = static_cast<int>(saved.rows.size());
    EXPECT_GE(rows, std::min(heldBeforeFault_, link()->ringSize(to.dataSet)))
        << "samples captured before the fault are missing";
    // In demo mode nothing is acquired after the first question, so the number of rows must match
    // exactly. A live display can add samples between the count and the save, so there the count
    // is a lower bound.
    if (demo) {
        EXPECT_EQ(rows, heldAtQuestion_) << "demo mode keeps what was captured";
    } else {
        EXPECT_GE(rows, heldNow);
    }
    ASSERT_GT(rows, 0);

    // Only streamed data on a live, corrupting line ends here, judged by its refused records;
    // polled data and demo endings go on to the check of each row.
    if (c.fault == Fault::CorruptedBytes && !polled(to.dataSet) && !demo) {
        // A stream record is refused only when it cannot be real; a spoilt record that could be is
        // kept, as a real event would be. What the line did is said instead.
        EXPECT_GT(line.refused, 0) << "a line corrupting 1 % of its bytes raised no finding ("
                                   << line.received << " records received)";
        return;
    }
    const std::vector<Implausible> off = implausibleRows(saved.rows, stepsMade);
    std::string listed;
    for (std::size_t i = 0; i < off.size() && i < static_cast<std::size_t>(kShownRows); ++i) {
        listed += "\n  row " + std::to_string(off[i].row) + ": " + off[i].why.toStdString();
    }
    EXPECT_TRUE(off.empty()) << off.size() << " implausible of " << rows << " saved samples:" << listed;
}

std::vector<Implausible> FaultMatrixTest::implausibleRows(const std::vector<std::vector<double>>& rows,
                                                          long stepsMade) const {
    // Corrupted stream records are judged as finely as the program can tell them from real motion.
    const Resolution resolution = tested().fault == Fault::CorruptedBytes ? kStreamGuard : Resolution{};
    // Each data set has its own check. The set-up status check alone takes the pauses, since the
    // engineering display interrupts that data set, and it alone takes no resolution.
    switch (way().dataSet) {
    case DataSet::SetupStatus:
        return implausibleSetupStatus(rows, truth_, stepsMade, pauses_);
    case DataSet::EncoderSignal:
        return implausibleEncoderSignal(rows, truth_, resolution);
    case DataSet::SignalStrength:
        return implausibleSignalStrength(rows, truth_, stepsMade, resolution);
    case DataSet::PositionVelocity:
        break;
    }
    // Reached for position and velocity, whose case leaves the switch, so the function ends in a
    // return on every path.
    return implausiblePositionVelocity(rows, truth_, stepsMade, resolution);
}

} // namespace orvex::test::matrix
