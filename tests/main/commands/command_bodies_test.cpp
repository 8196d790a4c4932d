// The bodies of the device requests on a fake host: how each one ends (common tail, only
// ApplyViewState, or the communication-error dialog), and the data files saved, loaded and cleared
// through the real link.
#include "commands_fixture.h"
#include "dialogs/radio_group.h"
#include "main/commands/command_texts.h"
#include "main/form_components.h"
#include "widgets/speed_button.h"
#include "widgets/value_box.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

using namespace orvex::core;
using namespace orvex::dialogs;
using namespace orvex::link;
using namespace orvex::main;

namespace orvex::test {
namespace {

// ---- A link step fails: the communication-error dialog and nothing else ----------------------------------

struct FailingBody {
    const char* name;
    // Calls the serving half of a command directly. No handler has run before it, except for
    // SetFrequency, whose code is chosen ahead of the loop.
    std::function<void(DeviceCommands&)> serve;
};

TEST_F(CommandsTest, ALinkStepThatFailsEndsTheBodyInTheCommunicationErrorDialog) {
    // The link's port was never opened: every exchange fails at once.
    const FailingBody bodies[] = {
        {"SetInterpolation", [](DeviceCommands& c) { c.ServeSetInterpolation(); }},
        {"SetFrequency", [](DeviceCommands& c) { c.ServeSetFrequency(); }},
        {"CenterIndex", [](DeviceCommands& c) { c.ServeCenterIndex(); }},
        {"ZeroHardwareCounter", [](DeviceCommands& c) { c.ServeZeroHardwareCounter(); }},
        {"ShowInfo", [](DeviceCommands& c) { c.ServeShowInfo(); }},
        {"EngineeringWrite", [](DeviceCommands& c) { c.ServeEngineeringWrite(); }},
    };
    // A frequency must have been chosen for SetFrequency to write anything.
    host.type = 1;
    // The answer is queued before the click because the dialog opens and closes inside
    // SetFrequencyClick. The cast to a reference throws std::bad_cast if another kind of dialog
    // turns up.
    script.answerDialog(QDialog::Accepted,
                        [](QDialog& d) { dynamic_cast<TRadioDialog&>(d).setItemIndex(0); });
    commands.SetFrequencyClick();
    for (const FailingBody& body : bodies) {
        // One host serves the whole loop, so the counters go back to zero for each body. Without
        // this the second body would show 2 errors where 1 is expected.
        host.communicationErrors = 0;
        host.commonTails = 0;
        host.viewStatesApplied = 0;
        body.serve(commands);
        EXPECT_EQ(host.communicationErrors, 1) << body.name;
        EXPECT_EQ(host.commonTails, 0) << body.name;
        EXPECT_EQ(host.viewStatesApplied, 0) << body.name;
    }
    // These records are not reset in the loop, so one check covers all the bodies: after a failed
    // exchange nothing is recomputed, no index centring begins and the info window stays closed.
    EXPECT_TRUE(host.recomputedWith.isEmpty());
    EXPECT_FALSE(host.evaluator().index().centring());
    EXPECT_FALSE(host.info().isVisible());
}

// No SetFrequencyClick has run, so there is no code to write. With the port unopened an exchange
// would count a communication error; zero errors and one common tail mean the body left the link
// alone.
TEST_F(CommandsTest, SetFrequencyWithNothingChosenOnlyRestartsAcquisition) {
    commands.ServeSetFrequency();
    EXPECT_EQ(host.communicationErrors, 0);
    EXPECT_EQ(host.commonTails, 1);
}

// ---- Save data ----------------------------------------------------------------------------------------

class SaveDataTest : public CommandsTest {
protected:
    // A fatal failure in SetUp keeps the test body from running, so nothing is written to an
    // unusable folder. fillRings leaves each ring at write index 5, the number the later checks
    // compare with.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        fillRings();
    }
    // Only joins the name to the folder and creates nothing, so it can also name a file that must
    // be missing.
    QString pathOf(const QString& name) const { return folder.filePath(name); }

    // googletest builds a new fixture for each test, so each one starts with an empty folder; the
    // destructor removes it with its files.
    QTemporaryDir folder;
};

struct SaveCase {
    DataSet dataSet;
    const char* title;
    const char* fileName;
};

// The fake host only records the posted request, so the test calls ServeSaveData itself. The click
// moves to the display of the data set; the serve asks for a file name, writes the file and moves
// back.
TEST_F(SaveDataTest, EveryMenuItemSavesItsDataSetAndReturnsToTheDisplayShownBefore) {
    const SaveCase cases[] = {
        {DataSet::SetupStatus, "Save Setup and Status Data as:", "a.man"},
        {DataSet::EncoderSignal, "Save Encoder Signal Data as:", "a.lis"},
        {DataSet::SignalStrength, "Save Signal Strength Data as:", "a.str"},
        {DataSet::PositionVelocity, "Save Position/Velocity Data as:", "a.pos"},
    };
    host.settings().units = QStringLiteral("mm");
    for (const SaveCase& c : cases) {
        // For EncoderSignal the click moves away from StatusAndSetup, so finding it again at the
        // end shows that the serve went back. For SetupStatus both displays are the same.
        host.current = DisplayMode::StatusAndSetup;
        host.controlsEnabled.clear();
        host.activations = 0;
        host.viewStatesApplied = 0;
        script.saveRequests.clear();
        script.savePath = pathOf(QString::fromLatin1(c.fileName));

        commands.SaveDataClick(c.dataSet);
        commands.ServeSaveData();

        ASSERT_EQ(script.saveRequests.size(), 1) << c.title;
        EXPECT_EQ(script.saveRequests[0].title, QString::fromLatin1(c.title));
        // QFileInfo reports size 0 for a missing file too, so this catches both a file never
        // created and an empty one.
        EXPECT_TRUE(QFileInfo(script.savePath).size() > 0) << c.fileName;
        EXPECT_TRUE(script.messages.isEmpty()) << c.title;
        EXPECT_EQ(host.current, DisplayMode::StatusAndSetup) << c.title;
        // The click adds false and the serve adds true, so the controls are locked while the
        // request waits and end up enabled.
        EXPECT_EQ(host.controlsEnabled, (QList<bool>{false, true})) << c.title;
        EXPECT_EQ(host.activations, 1) << c.title;
        EXPECT_EQ(host.viewStatesApplied, 1) << c.title;
        EXPECT_NE(host.form().cursor().shape(), Qt::WaitCursor);
    }
    // The files that carry units carry the ones in force.
    QFile man(pathOf(QStringLiteral("a.man")));
    ASSERT_TRUE(man.open(QIODevice::ReadOnly));
    EXPECT_TRUE(man.readAll().contains("mm"));
}

TEST_F(SaveDataTest, AFileThatCannotBeWrittenGivesTheMessageAndLosesNothing) {
    // A folder that is a file: nothing can be created under it, not even by the superuser.
    const QString blocker = pathOf(QStringLiteral("blocker"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    host.current = DisplayMode::EncoderPosition;
    // The path runs through a plain file, so opening it fails with the system's "Not a directory",
    // which the message detail must pass on.
    script.savePath = blocker + QStringLiteral("/data.pos");
    script.answerMessage(0);

    commands.SaveDataButtonClick();
    commands.ServeSaveData();

    ASSERT_EQ(script.messages.size(), 1);
    EXPECT_EQ(script.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(script.messages[0].text,
              QStringLiteral("Cannot Save to File.  Verify the file is not being used "
                             "by any other application."));
    EXPECT_EQ(script.messages[0].buttons, QStringList{QStringLiteral("OK")});
    // Below it, which file and the system's reason.
    EXPECT_EQ(script.messages[0].detail,
              QStringLiteral("Cannot save %1: Not a directory").arg(script.savePath));
    // The display is back and restarted once; the data is all still there to save elsewhere.
    EXPECT_EQ(host.current, DisplayMode::EncoderPosition);
    EXPECT_EQ(host.activations, 1);
    EXPECT_EQ(host.viewStatesApplied, 1);
    // The five rows from fillRings are still counted: a failed save must not empty the ring.
    EXPECT_EQ(host.link().positionVelocityRing().state.writeIndex, 5);
    EXPECT_NE(host.form().cursor().shape(), Qt::WaitCursor);

    // The second try goes to a writable path with no message answer queued. The message list is
    // not cleared, so a size of 1 afterwards means this save reported nothing.
    script.savePath = pathOf(QStringLiteral("data.pos"));
    commands.SaveDataButtonClick();
    commands.ServeSaveData();
    EXPECT_EQ(script.messages.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(script.savePath));
}

TEST_F(SaveDataTest, CancelledSaveWritesNothingAndReturns) {
    host.current = DisplayMode::SignalStrength;
    // An empty path stands for a cancelled save dialog.
    script.savePath.clear();
    // The menu asks for a data set other than the one shown, so the display has really changed and
    // the cancelled request has something to put back.
    commands.SaveDataClick(DataSet::SetupStatus);
    EXPECT_EQ(host.current, DisplayMode::StatusAndSetup);
    commands.ServeSaveData();
    EXPECT_TRUE(script.messages.isEmpty());
    EXPECT_EQ(host.current, DisplayMode::SignalStrength);
    EXPECT_EQ(host.viewStatesApplied, 1);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// ---- Load data ----------------------------------------------------------------------------------------

class LoadDataTest : public SaveDataTest {
protected:
    // Saves the data set to a file, then empties its ring.
    QString savedFile(DataSet dataSet, const QString& name) {
        // Saves through the link and not through the commands, so neither the script nor the host
        // records an extra request.
        const QString path = pathOf(name);
        ElectronicsLink& link = host.link();
        const QString units = QStringLiteral("counts");
        switch (dataSet) {
        case DataSet::SetupStatus:
            link.SaveSetupStatus(path, units, 1.0f, 1.0f);
            break;
        case DataSet::EncoderSignal:
            link.SaveEncoderSignal(path);
            break;
        case DataSet::SignalStrength:
            link.SaveSignalStrength(path, units, 1.0f, 1.0f);
            break;
        case DataSet::PositionVelocity:
            link.SavePositionVelocity(path, units, 1.0f, 1.0f);
            break;
        }
        // The ring goes back to write index 0, so a 5 found after loading can only have come from
        // the file.
        link.ClearDataSet(dataSet);
        return path;
    }

    // Puts the window in the opposite of the state a load must leave: buttons disabled and a time
    // other than 0.0. The checks then see what the load changed, or that it changed nothing. The
    // list of open requests is left alone.
    void resetRecords() {
        host.rebuilt.clear();
        host.stopActions = 0;
        host.titleUpdates = 0;
        host.viewStatesApplied = 0;
        script.messages.clear();
        FormComponents& c = host.form().components();
        // The pointers have different widget classes; the casts give the braced list the single
        // element type it needs.
        for (QWidget* w : {static_cast<QWidget*>(c.FastButton), static_cast<QWidget*>(c.ReviewButton),
                           static_cast<QWidget*>(c.StopButton), static_cast<QWidget*>(c.PlotTypeGroup)}) {
            w->setEnabled(false);
        }
        c.TimeText2->setText(QStringLiteral("12.3"));
    }
};

struct LoadCase {
    DataSet kind;
    const char* fileName;
    const char* message;
    DisplayMode display;
    // Whether PlotTypeGroup must be enabled once this kind is loaded.
    bool plotTypes;
};

TEST_F(LoadDataTest, EveryKindShowsItsDisplayStoppedAndReadyToReplay) {
    const LoadCase cases[] = {
        {DataSet::SetupStatus, "b.man", "Setup and Status Data successfully loaded",
         DisplayMode::StatusAndSetup, false},
        {DataSet::EncoderSignal, "b.lis", "Encoder Signal Data successfully loaded",
         DisplayMode::EncoderSignal, true},
        {DataSet::SignalStrength, "b.str", "Signal Strength Data successfully loaded",
         DisplayMode::SignalStrength, false},
        {DataSet::PositionVelocity, "b.pos", "Position and Velocity Data successfully loaded",
         DisplayMode::EncoderPosition, true},
    };
    for (const bool demo : {false, true}) {
        host.demo = demo;
        for (const LoadCase& c : cases) {
            // In the demo round the rings hold the rows loaded in the live round, so the files are
            // written again from those and still give 5.
            script.openPath = savedFile(c.kind, QString::fromLatin1(c.fileName));
            // Starts on a display other than the expected one: b.man begins at EncoderPosition and
            // must end at StatusAndSetup, while the others begin at StatusAndSetup. A load that
            // never switched would fail.
            host.current = c.display == DisplayMode::StatusAndSetup ? DisplayMode::EncoderPosition
                                                                    : DisplayMode::StatusAndSetup;
            resetRecords();
            script.answerMessage(0);

            // No kind is passed to either half; it has to be found from the chosen file.
            commands.LoadDataClick();
            commands.ServeLoadData();

            const std::string where = std::string(c.fileName) + (demo ? " demo" : " live");
            ASSERT_EQ(script.messages.size(), 1) << where;
            EXPECT_EQ(script.messages[0].kind, MessageKind::Information) << where;
            EXPECT_EQ(script.messages[0].text, QString::fromLatin1(c.message)) << where;
            EXPECT_EQ(host.current, c.display) << where;
            EXPECT_EQ(host.rebuilt, QList<DisplayMode>{c.display}) << where;
            EXPECT_EQ(host.stopActions, 1) << where;
            EXPECT_EQ(host.views[static_cast<std::size_t>(c.display)], ViewState::Stopped) << where;
            EXPECT_EQ(host.link().ringState(c.kind).writeIndex, 5) << where;
            FormComponents& form = host.form().components();
            EXPECT_EQ(form.TimeText2->text(), QStringLiteral("0.0")) << where;
            EXPECT_TRUE(form.FastButton->isEnabled()) << where;
            EXPECT_TRUE(form.ReviewButton->isEnabled()) << where;
            EXPECT_TRUE(form.StopButton->isEnabled()) << where;
            EXPECT_EQ(form.PlotTypeGroup->isEnabled(), c.plotTypes) << where;
            // Live mode restarts what the window shows; demo mode waits for the Stop request.
            EXPECT_EQ(host.titleUpdates, demo ? 0 : 1) << where;
            EXPECT_EQ(host.viewStatesApplied, demo ? 0 : 1) << where;
            EXPECT_NE(host.form().cursor().shape(), Qt::WaitCursor) << where;
        }
    }
    // Four kinds in two modes make 8 requests, since resetRecords does not clear this list.
    ASSERT_EQ(script.openRequests.size(), 8);
    EXPECT_EQ(script.openRequests[0].title, QStringLiteral("Choose Data File to Open"));
    EXPECT_TRUE(script.openRequests[0].nameFilters.startsWith(QStringLiteral("All Files (*);;")));
}

TEST_F(LoadDataTest, AFileOfNoKnownKindLeavesTheDisplayAsItWas) {
    const QString path = pathOf(QStringLiteral("notes.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("shopping list\nmilk\n");
    file.close();
    script.openPath = path;
    host.current = DisplayMode::SignalStrength;
    resetRecords();
    script.answerMessage(0);

    // Called without LoadDataClick: the serving half needs nothing from the handler.
    commands.ServeLoadData();

    ASSERT_EQ(script.messages.size(), 1);
    EXPECT_EQ(script.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(script.messages[0].text.startsWith(QStringLiteral("Invalid ZE70 Software File Type")));
    EXPECT_EQ(script.messages[0].buttons, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(host.current, DisplayMode::SignalStrength);
    EXPECT_TRUE(host.rebuilt.isEmpty());
    EXPECT_EQ(host.stopActions, 0);
    // The time set by resetRecords is kept, because only a successful load sets it to 0.0.
    // Acquisition still restarts, as the next two counts show.
    EXPECT_EQ(host.form().components().TimeText2->text(), QStringLiteral("12.3"));
    EXPECT_EQ(host.titleUpdates, 1);
    EXPECT_EQ(host.viewStatesApplied, 1);
    EXPECT_NE(host.form().cursor().shape(), Qt::WaitCursor);
}

TEST_F(LoadDataTest, RowsBeyondTheRingAreReportedWithTheSuccess) {
    // A full ring saved, and one row more added to the file than the ring can hold.
    host.link().setupStatusRing().state.ringFull = true;
    const QString path = savedFile(DataSet::SetupStatus, QStringLiteral("long.man"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Reading to the end also moves the file position there, so the write below appends. Trimming
    // first drops the final line break; without it the last element could be empty and no valid
    // row would be repeated.
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    file.write("\n" + lines.last().trimmed() + "\n");
    file.close();
    script.openPath = path;
    script.answerMessage(0);

    commands.ServeLoadData();

    ASSERT_EQ(script.messages.size(), 1);
    // Too many rows still count as a success: the kind stays Information and the remark follows
    // the usual text after an empty line.
    EXPECT_EQ(script.messages[0].kind, MessageKind::Information);
    EXPECT_TRUE(
        script.messages[0].text.startsWith(QStringLiteral("Setup and Status Data successfully loaded\n\n")))
        << script.messages[0].text.toStdString();
    EXPECT_TRUE(script.messages[0].text.contains(QStringLiteral("ignored")));
    EXPECT_EQ(host.current, DisplayMode::StatusAndSetup);
}

TEST_F(LoadDataTest, AMissingFileIsALoadFailureToo) {
    // Nothing creates this file, so the load fails on opening it. It must end as an error, with
    // the display not stopped for a replay.
    script.openPath = pathOf(QStringLiteral("gone.pos"));
    script.answerMessage(0);
    commands.ServeLoadData();
    ASSERT_EQ(script.messages.size(), 1);
    EXPECT_EQ(script.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(host.stopActions, 0);
}

TEST_F(LoadDataTest, CancelledOpenRestartsAcquisitionInLiveModeOnly) {
    script.openPath.clear();
    resetRecords();
    commands.ServeLoadData();
    EXPECT_TRUE(script.messages.isEmpty());
    EXPECT_EQ(host.titleUpdates, 1);
    EXPECT_EQ(host.viewStatesApplied, 1);

    host.demo = true;
    // Clears the counts of 1 left by the live part, so the zeros below belong to demo mode alone.
    resetRecords();
    commands.ServeLoadData();
    EXPECT_EQ(host.titleUpdates, 0);
    EXPECT_EQ(host.viewStatesApplied, 0);
}

// ---- Clear data buffers -----------------------------------------------------------------------------------

struct ClearCase {
    // 0 to 3 are the DataSet values, and 4 means all the rings.
    int target;
    DisplayMode current;
    bool timeCleared;
};

TEST_F(CommandsTest, ClearingEmptiesTheTargetRingsAndTheTimeOfTheDisplayShown) {
    // The first four rows clear the data set on display, so its time is cleared. The next two
    // clear a ring that is not shown and the time must stay. The last clears all rings, which
    // includes the one shown.
    const ClearCase cases[] = {
        {0, DisplayMode::StatusAndSetup, true},  {1, DisplayMode::EncoderSignal, true},
        {2, DisplayMode::SignalStrength, true},  {3, DisplayMode::EncoderPosition, true},
        {2, DisplayMode::StatusAndSetup, false}, {0, DisplayMode::EncoderPosition, false},
        {4, DisplayMode::SignalStrength, true},
    };
    for (const ClearCase& c : cases) {
        // Refilled for each case, since the case before has emptied at least one ring.
        fillRings();
        host.current = c.current;
        host.titleUpdates = 0;
        host.viewStatesApplied = 0;
        host.form().components().TimeText2->setText(QStringLiteral("12.3"));

        commands.ClearBuffersClick(c.target);
        commands.ServeClearBuffers();

        for (int d = 0; d < kDataSetCount; ++d) {
            // For target 2, ring 2 must read 0 and rings 0, 1 and 3 must stay at 5; for target 4
            // all of them read 0.
            const bool cleared = c.target == 4 || c.target == d;
            EXPECT_EQ(host.link().ringState(static_cast<DataSet>(d)).writeIndex, cleared ? 0 : 5)
                << "target " << c.target << " ring " << d;
        }
        EXPECT_EQ(host.form().components().TimeText2->text(),
                  c.timeCleared ? QStringLiteral("0.0") : QStringLiteral("12.3"))
            << "target " << c.target;
        EXPECT_EQ(host.titleUpdates, 1);
        EXPECT_EQ(host.viewStatesApplied, 1);
        // Clearing ends in ApplyViewState alone and does not pass through the common tail.
        EXPECT_EQ(host.commonTails, 0);
    }
}

} // namespace
} // namespace orvex::test
