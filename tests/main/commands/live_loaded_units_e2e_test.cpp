// A data file loaded while the electronics are connected is shown with the live units, but saved
// again it keeps the units it was recorded with: its positions are counts, and the header says what
// a count was. Once the display acquires live again, its samples are saved with the live units.
// The whole program offscreen against the simulated electronics; the file dialogs are answered by
// functions, everything else through the windows.
#include "link/electronics_link.h"
#include "main/commands/device_commands.h"
#include "support/program_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <string>

using namespace orvex::core;
using namespace orvex::dialogs;
using namespace orvex::link;
using namespace orvex::main;

namespace orvex::test {
namespace {

// Values a single-precision float holds exactly, so they are written back as they were read.
constexpr const char* kMillimetreHeader =
    "ze701.1signalstrength\r\nPosUnits=mm\r\nPositionResMult=0.0009765625\r\n"
    "PositionInterpMult=0.5\r\nPos\txAD\tyAD\tTime\r\n";
constexpr const char* kMillimetreRows = "100\t16384\t49152\t0.01000\r\n"
                                        "200\t16384\t49152\t0.01000\r\n"
                                        "300\t16384\t49152\t0.01000\r\n";

class LiveLoadedUnits : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(files.isValid());
    }

    void answerFileDialogs() {
        CommandUi ui;
        ui.chooseSaveFile = [this](QWidget*, const SaveFileRequest&) { return savePath; };
        ui.chooseOpenFile = [this](QWidget*, const OpenFileRequest&) { return openPath; };
        answerCommandBoxes(ui);
    }

    bool settled() { return controller().dispatcher().pending() == ReadWriteRequest::None; }

    // The first lines of the saved signal strength file.
    std::string savedHeader(const QString& name) {
        savePath = files.filePath(name);
        choose("SignalStrengthData1");
        EXPECT_TRUE(runUntil([this] { return settled() && QFile::exists(savePath); }));
        QFile saved(savePath);
        if (!saved.open(QIODevice::ReadOnly)) {
            return "(not written)";
        }
        const QList<QByteArray> lines = saved.readAll().split('\n');
        return lines.mid(0, 5).join('\n').toStdString();
    }

    // Live, with other units than the file's.
    void startLiveAtInterpolation1024() {
        ze70sim::Config config = simConfig();
        config.interpolation = 1024;
        ASSERT_NO_FATAL_FAILURE(startLive(config));
        answerFileDialogs();
        ASSERT_NE(state().settings.units, QStringLiteral("mm"));
    }

    void loadMillimetreFile() {
        openPath = files.filePath(QStringLiteral("yesterday.str"));
        {
            QFile file(openPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(kMillimetreHeader) + kMillimetreRows);
        }
        answers.answer(QStringLiteral("OK"));
        ASSERT_NO_FATAL_FAILURE(choose("Loaddata1"));
        ASSERT_TRUE(runUntil([this] { return settled() && !acquiring() && answers.pendingAnswers() == 0; }));
        ASSERT_TRUE(link()->ringState(DataSet::SignalStrength).loadedFromFile);
    }

    QTemporaryDir files;
    QString savePath;
    QString openPath;
};

TEST_F(LiveLoadedUnits, ALoadedFileSavedAgainKeepsItsUnitsUntilTheDisplayAcquires) {
    ASSERT_NO_FATAL_FAILURE(startLiveAtInterpolation1024());
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_NO_FATAL_FAILURE(loadMillimetreFile());
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_EQ(savedHeader(QStringLiteral("copy.str")),
              "ze701.1signalstrength\r\nPosUnits=mm\r\nPositionResMult=0.0009765625\r\n"
              "PositionInterpMult=0.5\r\nPos\txAD\tyAD\tTime\r");

    // Acquired live, the display's samples are counts of the electronics connected now.
    ASSERT_NO_FATAL_FAILURE(click("AcquireButton"));
    ASSERT_TRUE(runUntil(
        [this] { return acquiring() && !link()->ringState(DataSet::SignalStrength).loadedFromFile; }));
    ASSERT_TRUE(runUntil([this] { return link()->ringState(DataSet::SignalStrength).writeIndex > 20; }));
    ASSERT_NO_FATAL_FAILURE(click("StopButton"));
    ASSERT_TRUE(runUntil([this] { return settled() && !acquiring(); }));
    EXPECT_EQ(savedHeader(QStringLiteral("live.str")),
              "ze701.1signalstrength\r\nPosUnits=counts\r\nPositionResMult=1\r\n"
              "PositionInterpMult=0.25\r\nPos\txAD\tyAD\tTime\r");
}

// The electronics lost after the load: demo mode keeps the file's units for the loaded data set.
TEST_F(LiveLoadedUnits, ALoadedFileKeepsItsUnitsWhenDemoModeBegins) {
    ASSERT_NO_FATAL_FAILURE(startLiveAtInterpolation1024());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(loadMillimetreFile());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(
        choose("Mainwindow1")); // the Status and Setup display acquires; the loaded data set stays
    ASSERT_TRUE(runUntil([this] { return settled() && acquiring(); }));

    answers.answer(QStringLiteral("No")); // to the communication-error question: demo mode
    sim->setSilent(true);
    ASSERT_TRUE(runUntil([this] { return state().demoMode && settled() && !acquiring(); }));
    EXPECT_EQ(savedHeader(QStringLiteral("kept.str")),
              "ze701.1signalstrength\r\nPosUnits=mm\r\nPositionResMult=0.0009765625\r\n"
              "PositionInterpMult=0.5\r\nPos\txAD\tyAD\tTime\r");
}

} // namespace
} // namespace orvex::test
