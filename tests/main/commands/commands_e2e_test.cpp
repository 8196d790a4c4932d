// The device commands in the whole program, offscreen, against the simulated electronics: the
// buttons and menu items are used as a technician uses them, the dialogs are worked through their
// own controls and the message boxes answered by their buttons; only the file dialogs are answered
// by a function.
#include "dialog_driver.h"
#include "dialogs/edit_dialog_form.h"
#include "dialogs/engineering_display.h"
#include "dialogs/info_form.h"
#include "dialogs/radio_dialog.h"
#include "dialogs/radio_group.h"
#include "main/commands/device_commands.h"
#include "main/form_components.h"
#include "main/help/help_window.h"
#include "main/main_form.h"
#include "support/program_fixture.h"
#include "widgets/speed_button.h"
#include "widgets/value_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>

using namespace orvex::core;
using namespace orvex::dialogs;
using namespace orvex::link;
using namespace orvex::main;

namespace orvex::test {
namespace {

using namespace std::chrono_literals;

// The first byte of a write has its top bit set and the register number below it: 0x82 writes
// register 0x02 and 0x83 writes register 0x03, which the tests read back under those numbers.
constexpr std::uint8_t kWriteFrequency = 0x82;
constexpr std::uint8_t kWriteInterpolation = 0x83;
constexpr std::uint8_t kWriteGenReg0 = 0x80 | ze70::reg::GenReg0;
constexpr const char* kStoppedTitle = "Tessel Orvex Software - Data Display Stopped";

// Shared ground for the command tests. Dialogs are answered through driver, message boxes through
// the base's answers, and file dialogs through the two path members. Those answers are set up
// before the button or menu item is used; the test then runs the event loop until the program has
// settled and compares the program's state with the simulator's.
class CommandsE2eTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // Without a usable temporary directory the file tests would fail later with misleading
        // messages, so the test stops here.
        ASSERT_TRUE(files.isValid());
    }

    // The file dialogs answer with savePath / openPath and note the save dialogs' titles.
    void answerFileDialogs() {
        CommandUi ui;
        // The function captures the fixture and reads savePath when the dialog is requested, so a
        // test can change the path between two saves without installing the functions again.
        ui.chooseSaveFile = [this](QWidget*, const SaveFileRequest& request) {
            saveTitles.append(request.title);
            return savePath;
        };
        ui.chooseOpenFile = [this](QWidget*, const OpenFileRequest&) { return openPath; };
        ASSERT_NO_FATAL_FAILURE(answerCommandBoxes(ui));
    }

    // Looks for one exact pair of register byte and data anywhere in the simulator's list of
    // writes. It says nothing about how often or in which order writes came, so a test that waits
    // for two of them proves that both happened, not their sequence.
    bool wrote(std::uint8_t registerByte, std::uint16_t data) const {
        // One local list supplies both begin and end, which must belong to the same container.
        const std::vector<ze70sim::RegisterWrite> writes = sim->writes();
        return std::any_of(writes.begin(), writes.end(), [&](const ze70sim::RegisterWrite& w) {
            return w.registerByte == registerByte && w.data == data;
        });
    }

    // Every scripted message answered, the request served and the display's acquisition running.
    bool settledLive() {
        return answers.pendingAnswers() == 0 && driver.pending() == 0 &&
               controller().dispatcher().pending() == ReadWriteRequest::None && acquiring();
    }

    // The same conditions without the running acquisition. Tests that expect a stopped display
    // combine it with a check that acquiring() is false.
    bool settled() {
        return answers.pendingAnswers() == 0 && driver.pending() == 0 &&
               controller().dispatcher().pending() == ReadWriteRequest::None;
    }

    // Gives the text of a label or a line edit. A null widget fails both casts and yields an empty
    // string, so a control that findChild does not find shows up as a failed comparison, not as a
    // crash.
    QString text(QWidget* widget) {
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            return label->text();
        }
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            return edit->text();
        }
        return {};
    }

    // Stopped with samples in the Status and Setup ring. Its first sample may still be on its way
    // when the display has just gone live (four exchanges with the electronics, a busy machine), and
    // the ring is read only once its thread has ended: so stop, look, and go live again while empty.
    bool stopWithSamples() {
        // The number of attempts is bounded so that a display which never delivers a sample fails
        // the test instead of hanging it. On success the display is left stopped and the ring no
        // longer changes.
        for (int attempt = 0; attempt < 60; ++attempt) {
            click("StopButton");
            if (!runUntil([this] { return settled() && !acquiring(); })) {
                return false;
            }
            // The index is read after the wait above has seen acquisition end, so the acquiring
            // thread is no longer writing to the ring.
            if (link()->setupStatusRing().state.writeIndex > 0) {
                return true;
            }
            click("AcquireButton");
            if (!runUntil([this] { return acquiring(); })) {
                return false;
            }
            // Gives the new acquisition time to deliver a sample before the next attempt stops it
            // again.
            runFor(200ms);
        }
        return false;
    }

    FormComponents& components() { return form().components(); }
    QString filePath(const QString& name) const { return files.filePath(name); }

    DialogDriver driver;
    // The directory and the files in it are deleted when the fixture is destroyed, so each test
    // starts with an empty one.
    QTemporaryDir files;
    QString savePath;
    QString openPath;
    QStringList saveTitles;
};

// Replaces the whole text of the edit box, including the value it was opened with, and then
// accepts the dialog through its OK button.
void typeAndAccept(TEditDialogForm& dialog, const QString& typed) {
    dialog.EditBox()->setText(typed);
    DialogDriver::clickButton(dialog, "OKBtn");
}

// ---- Interpolation and frequency -----------------------------------------------------------------------

TEST_F(CommandsE2eTest, Interpolation1024IsWrittenReadBackAndShown) {
    // A fatal failure inside a helper leaves just that helper. The wrapper ends the test as well,
    // so it does not go on with a program that never went live.
    ASSERT_NO_FATAL_FAILURE(startLive());
    QString shownFirst;
    // The sequence is queued before the click: the first dialog gets 4097, one above the limit,
    // the message box is answered with OK, and the dialog that follows gets 1024.
    driver.onNext<TEditDialogForm>([&](TEditDialogForm& d) {
        shownFirst = d.EditBox()->text();
        typeAndAccept(d, QStringLiteral("4097"));
    });
    answers.answer(QStringLiteral("OK"));
    driver.onNext<TEditDialogForm>([](TEditDialogForm& d) { typeAndAccept(d, QStringLiteral("1024")); });
    ASSERT_NO_FATAL_FAILURE(click("SetInterpolationButton"));

    // The code sits above the register's low four bits, hence the factor 16: 1024 gives code 1023,
    // and 1023 * 16 is 0x3FF0.
    ASSERT_TRUE(runUntil([this] { return wrote(kWriteInterpolation, 1023 * 16); }));
    ASSERT_TRUE(runUntil(
        [this] { return settledLive() && components().InterpolationBox->text() == QStringLiteral("1024"); }));
    EXPECT_EQ(shownFirst, QStringLiteral("4096"));
    ASSERT_EQ(answers.seen().size(), 1);
    EXPECT_EQ(answers.seen()[0].text, QStringLiteral("Please input an integer between 4 and 4096"));
    EXPECT_EQ(sim->registerValue(0x03), 1023 * 16);
    // The link holds the bare code, without the shift used in the register.
    EXPECT_EQ(link()->InterpolationCode(), 1023);
    EXPECT_EQ(title(), QStringLiteral("Tessel Orvex Software - Displaying Live Data"));
}

// Combines both directions of the ZE70x mapping: code 2 in the register must preselect item 7, and
// choosing item 0 must write code 7.
TEST_F(CommandsE2eTest, ZE70xAtCodeTwoPreselectsItsItemAndTheFirstItemWritesCodeSeven) {
    ze70sim::Config config = simConfig();
    config.type = ze70::ElectronicsType::ZE70x;
    config.frequencyRegister = 2;
    ASSERT_NO_FATAL_FAILURE(startLive(config));
    QString preselected;
    driver.onNext<TRadioDialog>([&](TRadioDialog& d) {
        // The value() lookup returns an empty string for an index outside the list, so a dialog
        // with nothing selected fails the comparison below instead of reading out of bounds.
        preselected = d.items().value(d.itemIndex());
        d.setItemIndex(0);
        DialogDriver::clickButton(d, "OKBtn");
    });
    ASSERT_NO_FATAL_FAILURE(choose("Bandwidth1"));

    ASSERT_TRUE(runUntil([this] { return wrote(kWriteFrequency, 7); }));
    ASSERT_TRUE(runUntil([this] { return settledLive(); }));
    EXPECT_EQ(preselected, QStringLiteral("3.125 MHz - 12.5 Million quad states/sec (setting 8)"));
    // The frequency code occupies the low four bits, so the rest of the register is masked off
    // before comparing.
    EXPECT_EQ(sim->registerValue(0x02) & 0x0F, 7);
    EXPECT_EQ(link()->FrequencyRegister() & 0x0F, 7);
}

TEST_F(CommandsE2eTest, CancelledFrequencyDialogWritesNothingAndKeepsTheDisplayLive) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    driver.onNext<TRadioDialog>([](TRadioDialog& d) { DialogDriver::clickButton(d, "CancelBtn"); });
    ASSERT_NO_FATAL_FAILURE(click("SetFrequencyButton"));
    ASSERT_TRUE(runUntil([this] { return driver.pending() == 0; }));
    // The dialog has been answered, but the command still counts as pending at this moment. The
    // flag is checked before the event loop runs on.
    EXPECT_TRUE(state().commandPending);
    // That something does not happen cannot be waited for, so the program gets some time in which
    // an unwanted write or a stopped display would show.
    runFor(400ms);
    EXPECT_FALSE(wrote(kWriteFrequency, 1));
    EXPECT_TRUE(acquiring());
}

// ---- Index and position ------------------------------------------------------------------------------

TEST_F(CommandsE2eTest, CentringShowsCentringThenCentred) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    answers.answer(QStringLiteral("OK"));
    ASSERT_NO_FATAL_FAILURE(click("CenterIndexButton"));
    // The three waits follow the order of the operation: the register write, the text while
    // centring runs, then the result. Waiting for the last text alone would not show that the
    // intermediate one ever appeared. The leading blanks belong to the texts.
    ASSERT_TRUE(runUntil([this] { return wrote(kWriteGenReg0, 0x0014); }));
    ASSERT_TRUE(
        runUntil([this] { return components().IndexBox->text() == QStringLiteral(" centering index..."); }));
    ASSERT_TRUE(
        runUntil([this] { return components().IndexBox->text() == QStringLiteral(" index centered"); }));
    ASSERT_EQ(answers.seen().size(), 1);
    EXPECT_TRUE(answers.seen()[0].text.startsWith(QStringLiteral("This will center the encoder's index")));
    EXPECT_EQ(answers.seen()[0].buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
}

// Covers two ways to get a displayed zero. Resetting the position moves the zero of the display
// and leaves the electronics' count as it is, while zeroing writes to the electronics and clears
// the count itself.
TEST_F(CommandsE2eTest, ResetPositionAndZeroingTheHardwareCounter) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    ze70sim::MotionConfig moved;
    moved.start = 25.0; // periods away from where the program started
    sim->setMotion(moved);
    QLabel* position = components().EncoderPositionText;
    // The box must first show something other than zero, or the wait for "0" after the reset would
    // succeed at once.
    ASSERT_TRUE(
        runUntil([&] { return !position->text().isEmpty() && position->text() != QStringLiteral("0"); }));

    // Reset: the position shown becomes the new zero; the electronics keep counting from where they are.
    const std::int32_t countsBefore = sim->positionCounts();
    ASSERT_NO_FATAL_FAILURE(click("ResetPositionButton"));
    ASSERT_TRUE(runUntil([&] { return position->text() == QStringLiteral("0"); }));
    // An unchanged count shows that the reset did not touch the counter. The comparison depends on
    // the simulated encoder standing still in the meantime.
    EXPECT_EQ(sim->positionCounts(), countsBefore);

    // Zero the counter: the electronics count from zero and the display shows zero.
    moved.start = 40.0;
    sim->setMotion(moved);
    // A second move takes the display away from the zero left by the reset. Without it the final
    // wait could pass before the counter was cleared.
    ASSERT_TRUE(runUntil([&] { return position->text() != QStringLiteral("0"); }));
    answers.answer(QStringLiteral("OK"));
    ASSERT_NO_FATAL_FAILURE(choose("Zeroposition1"));
    // Zeroing takes two writes to the same register, 0x0002 and 0x0004. Both must be found in the
    // list.
    ASSERT_TRUE(runUntil([this] { return wrote(kWriteGenReg0, 0x0002) && wrote(kWriteGenReg0, 0x0004); }));
    ASSERT_TRUE(runUntil([&] { return settledLive() && position->text() == QStringLiteral("0"); }));
    EXPECT_EQ(sim->positionCounts(), 0);
}

TEST_F(CommandsE2eTest, CancelledZeroingLeavesTheCounterAlone) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    answers.answer(QStringLiteral("Cancel"));
    ASSERT_NO_FATAL_FAILURE(choose("Zeroposition1"));
    // The pending answer is used up once the message box has been closed with Cancel. The time
    // that follows is there for a write that should not come.
    ASSERT_TRUE(runUntil([this] { return answers.pendingAnswers() == 0; }));
    runFor(400ms);
    EXPECT_FALSE(wrote(kWriteGenReg0, 0x0002));
    EXPECT_TRUE(acquiring());
}

// ---- Reset and information -----------------------------------------------------------------------------

TEST_F(CommandsE2eTest, SoftwareResetResetsTheElectronicsAndGoesLiveAgain) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    answers.answer(QStringLiteral("OK"));
    ASSERT_NO_FATAL_FAILURE(choose("SoftwareSystemReset1"));
    // Checked straight after the menu choice, before the test waits for the reset. Once the
    // display is live again the cursor must have changed back.
    EXPECT_EQ(form().cursor().shape(), Qt::WaitCursor);
    ASSERT_TRUE(runUntil([this] { return sim->counters().resets == 1; }));
    ASSERT_TRUE(runUntil([this] { return settledLive(); }));
    EXPECT_NE(form().cursor().shape(), Qt::WaitCursor);
    // One message in total means that the confirmation was the sole question. Together with
    // demoMode being false, it shows that the program found the electronics again after the reset
    // without asking.
    EXPECT_EQ(answers.seen().size(), 1);
    EXPECT_FALSE(state().demoMode);
}

// The configured values differ from one another, so a box filled from the wrong source is noticed.
// The version numbers are shown as four upper-case hexadecimal digits with the leading zero kept:
// 0x02AB reads "02AB".
TEST_F(CommandsE2eTest, InformationWindowShowsWhatTheElectronicsReport) {
    ze70sim::Config config = simConfig();
    config.controllerVersion = 0x02AB;
    config.versionRegister = 0x041F;
    config.powerOnHours = 777;
    config.powerOnCycles = 12;
    ASSERT_NO_FATAL_FAILURE(startLive(config));
    ASSERT_NO_FATAL_FAILURE(choose("Orvexversion1"));
    TInfoForm* info = program->info();
    ASSERT_NE(info, nullptr);
    // The window being visible is not enough: the request behind it must also have been served
    // before its boxes are read.
    ASSERT_TRUE(runUntil([&] { return info->isVisible() && settledLive(); }));
    const auto field = [&](const char* name) {
        return text(info->findChild<QWidget*>(QString::fromLatin1(name)));
    };
    EXPECT_EQ(field("ElectronicsTypeLabel"), QStringLiteral("Orvex Electronics Type:  ZE70c"));
    EXPECT_EQ(field("ControllerVersionBox"), QStringLiteral("02AB"));
    EXPECT_EQ(field("InterpVersionBox"), QStringLiteral("041F"));
    EXPECT_EQ(field("PowerOnTimeBox"), QStringLiteral("777  hours"));
    // Compared with the simulator's own count at this moment, not with the 12 from the
    // configuration.
    EXPECT_EQ(field("PowerOnCyclesBox"), QString::number(sim->powerOnCycles()));
    EXPECT_EQ(field("BaudRate"), QStringLiteral("38400"));
    EXPECT_EQ(field("ComPort"), QStringLiteral("COM3"));
}

// Damages the stream until at least five records have been dropped, then checks that the number is
// still available after returning to the main display and reaches the information window.
TEST_F(CommandsE2eTest, InformationWindowCountsTheRecordsTheLastStreamDropped) {
    ze70sim::Config config = simConfig();
    config.motion.kind = ze70sim::MotionKind::Sine;
    config.motion.amplitude = 3.0;
    ASSERT_NO_FATAL_FAILURE(startLive(config));
    ASSERT_NO_FATAL_FAILURE(choose("EncoderPositionPlot1"));
    ASSERT_TRUE(runUntil([this] { return settledLive(); }));
    sim->setCorruptProbability(0.02); // bits flipped on the line: records the electronics never sent
    ASSERT_TRUE(runUntil([this] { return link()->DroppedRecords(DataSet::PositionVelocity) >= 5; }));
    // Switched off before the display changes, so the exchanges that follow run over a clean line.
    sim->setCorruptProbability(0.0);
    runFor(300ms); // the display's buttons come back after a switch
    // Dropping damaged records is silent: they are counted, and the user gets no message box for
    // them.
    EXPECT_EQ(answers.seen().size(), 0) << "no communication error";
    ASSERT_NO_FATAL_FAILURE(
        click("SetFrequencyButton")); // "Back To Main": the information is read from there
    ASSERT_TRUE(
        runUntil([this] { return settledLive() && state().currentDisplay == DisplayMode::StatusAndSetup; }));
    ASSERT_NO_FATAL_FAILURE(choose("Orvexversion1"));
    TInfoForm* info = program->info();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(runUntil([&] { return info->isVisible() && settledLive(); }));
    const QString shown = text(info->findChild<QWidget*>(QStringLiteral("DroppedRecords")));
    const QString prefix = QStringLiteral("Implausible stream records dropped: ");
    ASSERT_TRUE(shown.startsWith(prefix)) << shown.toStdString();
    // A lower bound, because more records may be dropped between the wait above and the end of the
    // corruption. Text that is not a number converts to 0 and fails as well.
    EXPECT_GE(shown.mid(prefix.size()).toInt(), 5);
}

// ---- Engineering ---------------------------------------------------------------------------------------

TEST_F(CommandsE2eTest, EngineeringWriteOf82000aReachesTheElectronics) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    TEngineeringDisplay* engineering = program->engineering();
    ASSERT_NE(engineering, nullptr);
    // Writing starts out locked. The first item of the dialog behind EngineeringDisplay1 unlocks
    // it, and that has to happen before the write button is used below.
    EXPECT_FALSE(engineering->WriteEnabled());
    driver.onNext<TRadioDialog>([](TRadioDialog& d) {
        d.setItemIndex(0);
        DialogDriver::clickButton(d, "OKBtn");
    });
    ASSERT_NO_FATAL_FAILURE(choose("EngineeringDisplay1"));
    ASSERT_TRUE(runUntil([this] { return driver.pending() == 0; }));
    EXPECT_TRUE(engineering->WriteEnabled());

    ASSERT_NO_FATAL_FAILURE(choose("Engineering1"));
    ASSERT_TRUE(runUntil([&] { return engineering->isVisible() && settledLive(); }));
    // The six hexadecimal digits are the register byte followed by 16 bits of data: 82 writes
    // register 0x02, and 000a is the value. Lower-case digits are accepted.
    engineering->findChild<QLineEdit*>(QStringLiteral("writedatabox"))->setText(QStringLiteral("82000a"));
    engineering->findChild<QPushButton*>(QStringLiteral("writedatabutton"))->click();
    ASSERT_TRUE(runUntil([this] { return wrote(kWriteFrequency, 0x000A); }));
    // The read-all thread runs again and shows what was written.
    ASSERT_TRUE(runUntil([this] { return settledLive(); }));
    EXPECT_EQ(sim->registerValue(0x02), 0x000A);
    EXPECT_EQ(state().currentDisplay, DisplayMode::Engineering);

    // Closing the window is what leaves the engineering display; the main display must then return
    // and go live by itself.
    engineering->close();
    ASSERT_TRUE(
        runUntil([this] { return state().currentDisplay == DisplayMode::StatusAndSetup && settledLive(); }));
}

// ---- Data files ------------------------------------------------------------------------------------------

struct FileKind {
    const char* saveItem; // File > Save > ...
    const char* name;
    const char* saveTitle;
    const char* loaded;
    DisplayMode display;
};

// One row for each data set. The same rows drive saving and loading, so the file name, the
// expected messages and the display a file must open in stay together.
const FileKind kFileKinds[] = {
    {"StatusandSetup1", "data.man", "Save Setup and Status Data as:",
     "Setup and Status Data successfully loaded", DisplayMode::StatusAndSetup},
    {"EncoderSignal1", "data.lis", "Save Encoder Signal Data as:", "Encoder Signal Data successfully loaded",
     DisplayMode::EncoderSignal},
    {"SignalStrengthData1", "data.str", "Save Signal Strength Data as:",
     "Signal Strength Data successfully loaded", DisplayMode::SignalStrength},
    {"PositionandVelocityData1", "data.pos", "Save Position/Velocity Data as:",
     "Position and Velocity Data successfully loaded", DisplayMode::EncoderPosition},
};

// A full round trip: fill the four rings from live data, save each one from the main display, then
// load each file and check that it opens, stopped, in the display it belongs to.
TEST_F(CommandsE2eTest, EachFileSavedLiveAndLoadedBackIntoItsDisplay) {
    ze70sim::Config config = simConfig();
    config.motion.kind = ze70sim::MotionKind::Sine;
    config.motion.amplitude = 3.0;
    ASSERT_NO_FATAL_FAILURE(startLive(config));
    // Installed once for the whole test. The loops below choose the file by changing savePath and
    // openPath.
    answerFileDialogs();
    // Some data in every ring: each plot display acquires for a moment.
    ASSERT_NO_FATAL_FAILURE(click("EncoderSignalButton"));
    ASSERT_TRUE(runUntil([this] { return settledLive(); }));
    runFor(300ms);
    ASSERT_NO_FATAL_FAILURE(choose("SignalMonitor1"));
    ASSERT_TRUE(runUntil([this] { return settledLive(); }));
    runFor(300ms);
    ASSERT_NO_FATAL_FAILURE(choose("EncoderPositionPlot1"));
    ASSERT_TRUE(runUntil([this] { return settledLive(); }));
    runFor(300ms);
    ASSERT_NO_FATAL_FAILURE(click("SetFrequencyButton")); // "Back To Main"
    // Saving starts from the main display, so that the first loop can check that each save returns
    // to it whatever data set was saved.
    ASSERT_TRUE(
        runUntil([this] { return settledLive() && state().currentDisplay == DisplayMode::StatusAndSetup; }));

    for (const FileKind& kind : kFileKinds) {
        savePath = filePath(QString::fromLatin1(kind.name));
        ASSERT_NO_FATAL_FAILURE(choose(kind.saveItem));
        ASSERT_TRUE(runUntil([this] { return settledLive(); })) << kind.name;
        EXPECT_EQ(saveTitles.last(), QString::fromLatin1(kind.saveTitle));
        // A file that does not exist has size 0 here, so this covers both a missing and an empty
        // file.
        EXPECT_GT(QFileInfo(savePath).size(), 0) << kind.name;
        // Back on the display shown before, live again.
        EXPECT_EQ(state().currentDisplay, DisplayMode::StatusAndSetup) << kind.name;
        EXPECT_TRUE(buttonEnabled("EncoderSignalButton")) << kind.name;
    }
    for (const FileKind& kind : kFileKinds) {
        openPath = filePath(QString::fromLatin1(kind.name));
        // The success message is a message box as well, so its answer must be queued before the
        // load begins.
        answers.answer(QStringLiteral("OK"));
        ASSERT_NO_FATAL_FAILURE(choose("Loaddata1"));
        // Loading ends with the display stopped, even though it was live before: live samples
        // would otherwise mix with the data from the file.
        ASSERT_TRUE(runUntil([this] { return settled() && !acquiring(); })) << kind.name;
        EXPECT_EQ(answers.seen().last().text, QString::fromLatin1(kind.loaded));
        EXPECT_EQ(state().currentDisplay, kind.display) << kind.name;
        EXPECT_EQ(state().views.of(kind.display), ViewState::Stopped) << kind.name;
        EXPECT_EQ(title(), QString::fromLatin1(kStoppedTitle)) << kind.name;
        const DataSet dataSet = dataSetShownBy(kind.display);
        // The flag tells loaded data from samples that were already in the ring, which the index
        // alone could not do because the rings were filled live earlier.
        EXPECT_TRUE(link()->ringState(dataSet).loadedFromFile) << kind.name;
        EXPECT_GT(link()->ringState(dataSet).writeIndex, 0) << kind.name;
        EXPECT_TRUE(buttonEnabled("FastButton") && buttonEnabled("ReviewButton") &&
                    buttonEnabled("StopButton"));
    }
}

// The same loads without electronics. The rings are filled by hand, so the number of samples is
// known exactly and can be compared after loading.
TEST_F(CommandsE2eTest, EachFileLoadsIntoItsDisplayInDemoMode) {
    // Files as a live session would have saved them.
    {
        // This link serves just to fill rings and write files. It ends with the block, before the
        // program under test starts.
        ElectronicsLink writer(9);
        // Fills the part the four rings share and leaves the fields particular to each ring to the
        // sample function. Fifty intervals of 0.02 add up to the total time of 1.0 set at the end;
        // change the count, the interval and the total together.
        const auto fill = [](auto& ring, auto&& sample) {
            for (int i = 0; i < 50; ++i) {
                ring.interval[static_cast<std::size_t>(i)] = 0.02f;
                sample(static_cast<std::size_t>(i));
            }
            ring.state.writeIndex = 50;
            ring.state.totalTime = 1.0f;
        };
        fill(writer.setupStatusRing(), [&](std::size_t i) {
            writer.setupStatusRing().position[i] = static_cast<std::int32_t>(i) * 40;
            writer.setupStatusRing().xAD[i] = 0x4000;
            writer.setupStatusRing().yAD[i] = 0x4000;
        });
        // The values rise by 16 per sample and end at 0x1000 + 16 * 49 = 4880, well within 16
        // bits.
        fill(writer.encoderSignalRing(), [&](std::size_t i) {
            writer.encoderSignalRing().xAD[i] = static_cast<std::uint16_t>(0x1000 + 16 * i);
            writer.encoderSignalRing().yAD[i] = 0x3000;
        });
        fill(writer.signalStrengthRing(), [&](std::size_t i) {
            writer.signalStrengthRing().position[i] = static_cast<std::int32_t>(i) * 10;
            writer.signalStrengthRing().xAD[i] = 0x5000;
            writer.signalStrengthRing().yAD[i] = 0x5000;
        });
        // Position and velocity agree with each other: one count per interval of 0.02 is a
        // velocity of 50.
        fill(writer.positionVelocityRing(), [&](std::size_t i) {
            writer.positionVelocityRing().position[i] = static_cast<std::int32_t>(i);
            writer.positionVelocityRing().velocity[i] = 50.0f;
        });
        const QString units = QStringLiteral("counts");
        writer.SaveSetupStatus(filePath(QStringLiteral("data.man")), units, 1.0f, 1.0f);
        writer.SaveEncoderSignal(filePath(QStringLiteral("data.lis")));
        writer.SaveSignalStrength(filePath(QStringLiteral("data.str")), units, 1.0f, 1.0f);
        writer.SavePositionVelocity(filePath(QStringLiteral("data.pos")), units, 1.0f, 1.0f);
    }
    // Queued before the program starts, since the question about the missing electronics comes up
    // during the start.
    answers.answer(QStringLiteral("Ignore")); // no electronics: demo mode
    startProgram();
    ASSERT_TRUE(state().demoMode);
    answerFileDialogs();
    for (const FileKind& kind : kFileKinds) {
        openPath = filePath(QString::fromLatin1(kind.name));
        answers.answer(QStringLiteral("OK"));
        ASSERT_NO_FATAL_FAILURE(choose("Loaddata1"));
        ASSERT_TRUE(runUntil([this] { return settled() && !acquiring(); })) << kind.name;
        EXPECT_EQ(answers.seen().last().text, QString::fromLatin1(kind.loaded));
        EXPECT_EQ(state().currentDisplay, kind.display) << kind.name;
        EXPECT_EQ(state().views.of(kind.display), ViewState::Stopped) << kind.name;
        EXPECT_EQ(title(), QString::fromLatin1(kStoppedTitle)) << kind.name;
        // Exactly the 50 samples written above, so a row lost or a header line taken for data is
        // noticed.
        EXPECT_EQ(link()->ringState(dataSetShownBy(kind.display)).writeIndex, 50);
        EXPECT_TRUE(buttonEnabled("FastButton") && buttonEnabled("ReviewButton") &&
                    buttonEnabled("StopButton"));
        const bool plotTypes =
            kind.display == DisplayMode::EncoderSignal || kind.display == DisplayMode::EncoderPosition;
        if (plotTypes) {
            EXPECT_TRUE(components().PlotTypeGroup->isEnabled()) << kind.name;
        }
    }
    // The loaded data replays.
    ASSERT_NO_FATAL_FAILURE(click("FastButton"));
    // The last file loaded was data.pos, so the position display replays. Waiting for the viewing
    // title first matters: the title already reads stopped, and the second wait alone would pass
    // without any replay.
    ASSERT_TRUE(runUntil(
        [this] { return title() == QStringLiteral("Tessel Orvex Software - Viewing Buffered Data"); }));
    ASSERT_TRUE(runUntil([this] { return title() == QString::fromLatin1(kStoppedTitle) && !acquiring(); }));
}

TEST_F(CommandsE2eTest, AnInvalidFileIsRefusedAndTheDisplayStays) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    answerFileDialogs();
    openPath = filePath(QStringLiteral("notes.txt"));
    QFile notes(openPath);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a data file\n");
    // Closing flushes the text to disk, so the loader sees the full content and not an empty file.
    notes.close();
    answers.answer(QStringLiteral("OK"));
    ASSERT_NO_FATAL_FAILURE(choose("Loaddata1"));
    // Unlike a successful load, a refused one must leave the program live on the display it was
    // on.
    ASSERT_TRUE(runUntil([this] { return settledLive(); }));
    ASSERT_EQ(answers.seen().size(), 1);
    // Just the beginning is compared, because the loader's reason may follow the message.
    EXPECT_TRUE(answers.seen()[0].text.startsWith(QStringLiteral("Invalid ZE70 Software File Type")));
    EXPECT_EQ(state().currentDisplay, DisplayMode::StatusAndSetup);
    EXPECT_EQ(title(), QStringLiteral("Tessel Orvex Software - Displaying Live Data"));
}

TEST_F(CommandsE2eTest, AnUnwritableFileGivesTheSaveMessageAndNothingIsLost) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    answerFileDialogs();
    // An ordinary file takes the place of a directory. A path below it cannot be created, whatever
    // the rights of the user running the test, and the system reports "Not a directory".
    const QString blocker = filePath(QStringLiteral("blocker"));
    QFile block(blocker);
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();
    // Stopped, so the ring holds still between the failed and the good save.
    ASSERT_TRUE(stopWithSamples());
    // The count serves twice: it must be unchanged after the failed save, and the good save must
    // write at least that many lines.
    const int samples = link()->setupStatusRing().state.writeIndex;

    savePath = blocker + QStringLiteral("/status.man");
    answers.answer(QStringLiteral("OK"));
    ASSERT_NO_FATAL_FAILURE(choose("StatusandSetup1"));
    ASSERT_TRUE(runUntil([this] { return settled() && !acquiring(); }));
    ASSERT_EQ(answers.seen().size(), 1);
    EXPECT_EQ(answers.seen()[0].text,
              QStringLiteral("Cannot Save to File.  Verify the file is not being used by "
                             "any other application."));
    EXPECT_EQ(answers.seen()[0].detail, QStringLiteral("Cannot save %1: Not a directory").arg(savePath));
    EXPECT_EQ(answers.seen()[0].buttons, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(state().currentDisplay, DisplayMode::StatusAndSetup);
    EXPECT_EQ(link()->setupStatusRing().state.writeIndex, samples);
    // The display is still usable after the failure and can go live again.
    EXPECT_TRUE(buttonEnabled("AcquireButton"));

    // The same command with a good path. No answer is queued this time because a successful save
    // shows no message box.
    savePath = filePath(QStringLiteral("status.man"));
    ASSERT_NO_FATAL_FAILURE(choose("StatusandSetup1"));
    ASSERT_TRUE(runUntil([this] { return settled() && !acquiring(); }));
    QFile saved(savePath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // At least one line per sample. Further lines, such as a heading, are allowed.
    EXPECT_GE(saved.readAll().count('\n'), samples);
}

TEST_F(CommandsE2eTest, SavingFromTheMenuWhileAnotherDisplayIsShownReturnsToIt) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    answerFileDialogs();
    savePath = filePath(QStringLiteral("signal.lis"));
    ASSERT_NO_FATAL_FAILURE(choose("EncoderSignal1"));
    // The choice switches to the data set's own display at once, and the display shown before
    // comes back when the save has finished.
    EXPECT_EQ(state().currentDisplay, DisplayMode::EncoderSignal); // while the request waits
    ASSERT_TRUE(runUntil([this] { return settledLive(); }));
    // Comparing the whole list also shows that the file dialog was opened once.
    EXPECT_EQ(saveTitles, QStringList{QStringLiteral("Save Encoder Signal Data as:")});
    EXPECT_EQ(state().currentDisplay, DisplayMode::StatusAndSetup);
    EXPECT_EQ(state().views.of(DisplayMode::StatusAndSetup), ViewState::Live);
}

// ---- Clear data buffers ---------------------------------------------------------------------------------

TEST_F(CommandsE2eTest, ClearingBuffers) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    // Clearing proves something only if the ring holds samples, and stopping keeps new ones from
    // arriving between the clear and the check.
    ASSERT_TRUE(stopWithSamples());
    const QString timeShown = components().TimeText2->text();

    // Another display's buffer: the time shown stays.
    ASSERT_NO_FATAL_FAILURE(choose("SignalStrength1"));
    // The menu item clears the signal strength ring, which is not the one on display, so the setup
    // and status samples and the time shown must survive.
    ASSERT_TRUE(runUntil([this] { return settled() && !acquiring(); }));
    EXPECT_EQ(components().TimeText2->text(), timeShown);
    EXPECT_GT(link()->setupStatusRing().state.writeIndex, 0);

    ASSERT_NO_FATAL_FAILURE(choose("SetupandStatus1"));
    ASSERT_TRUE(runUntil([this] { return settled() && !acquiring(); }));
    EXPECT_EQ(link()->setupStatusRing().state.writeIndex, 0);
    EXPECT_EQ(components().TimeText2->text(), QStringLiteral("0.0"));
    EXPECT_EQ(title(), QString::fromLatin1(kStoppedTitle));

    // All four, and live again afterwards.
    ASSERT_NO_FATAL_FAILURE(click("AcquireButton"));
    ASSERT_TRUE(runUntil([this] { return acquiring(); }));
    // The ring was emptied above, so it needs fresh samples before clearing all four can be told
    // from doing nothing.
    ASSERT_TRUE(stopWithSamples());
    ASSERT_NO_FATAL_FAILURE(choose("All1"));
    ASSERT_TRUE(runUntil([this] { return settled() && !acquiring(); }));
    // The loop relies on the DataSet values running from 0 to kDataSetCount - 1 without gaps.
    for (int d = 0; d < kDataSetCount; ++d) {
        EXPECT_EQ(link()->ringState(static_cast<DataSet>(d)).writeIndex, 0) << d;
    }
    EXPECT_EQ(components().TimeText2->text(), QStringLiteral("0.0"));
}

// ---- Help
// --------------------------------------------------------------------------------------------------

TEST_F(CommandsE2eTest, HelpMenuOpensTheWizardAndTheContents) {
    ASSERT_NO_FATAL_FAILURE(startLive());
    ASSERT_NO_FATAL_FAILURE(choose("Encoderinstallationwizard1"));
    HelpWindow& help = program->help();
    EXPECT_TRUE(help.isVisible());
    // Compared with the address the help window's own topic table gives, so the test does not
    // depend on where the pages are kept.
    EXPECT_EQ(help.currentSource(), help.topics().resolve(QStringLiteral("mainwizard")));
    ASSERT_NO_FATAL_FAILURE(choose("Orvexsoftwarehelp1"));
    // The second menu item must change the page of the window that is already open.
    EXPECT_EQ(help.currentSource(), help.topics().resolve(QStringLiteral("contents")));
}

} // namespace
} // namespace orvex::test
