// Data files a technician did not save with this program, loaded in demo mode through File > Load:
// a file cut short loads its complete rows and says so; a crafted file with counts no electronics
// can report is refused with the line; the largest values a file may hold replay and draw, and no
// label shows a number that is not one. The Alignment window judges loaded files and their replay as
// it judges live data.
#include "dialogs/alignment_window.h"
#include "figure_files.h"
#include "main/commands/command_ui.h"
#include "main/commands/device_commands.h"
#include "main/form_components.h"
#include "main/main_form.h"
#include "plot_display_fixture.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace orvex::core;
using namespace orvex::link;
using namespace orvex::main;

namespace orvex::test {
namespace {

constexpr const char* kPosHeader = "ze701.1positionvelocity\r\nPosUnits=mm\r\nPositionResMult=0.001\r\n"
                                   "PositionInterpMult=1\r\nPos\t\t\tVel\t\t\tTime\r\n";

class LoadedFileTest : public PlotDisplayTest {
protected:
    void SetUp() override {
        PlotDisplayTest::SetUp();
        ASSERT_TRUE(files.isValid());
    }

    // No electronics: "Ignore" starts demo mode; the open dialog answers with openPath.
    void startDemo() {
        answers.answer(QStringLiteral("Ignore"));
        startProgram();
        ASSERT_TRUE(state().demoMode);
        CommandUi ui;
        ui.chooseOpenFile = [this](QWidget*, const OpenFileRequest&) { return openPath; };
        ASSERT_NO_FATAL_FAILURE(answerCommandBoxes(ui));
    }

    // A value of the Alignment window, by its label's name.
    QString alignmentText(const char* name) {
        const auto* label = program->alignment()->findChild<QLabel*>(QString::fromLatin1(name));
        return label != nullptr ? label->text() : QStringLiteral("(no %1)").arg(QLatin1String(name));
    }
    double alignmentNumber(const char* name) {
        return alignmentText(name).section(QLatin1Char(' '), 0, 0).toDouble();
    }
    bool alignmentShows(const char* name, const QString& wanted) {
        return runUntil([&] { return alignmentText(name) == wanted; }, std::chrono::seconds(10));
    }

    // As a standard string: a failing comparison prints it readably.
    std::string lastMessage() const { return answers.seen().last().text.toStdString(); }

    // View (the Fast button) until the replay has ended as a stop.
    void replayToTheEnd() {
        ASSERT_NO_FATAL_FAILURE(click("FastButton"));
        ASSERT_TRUE(runUntil([this] { return acquiring(); }));
        ASSERT_TRUE(runUntil([this] { return !acquiring() && title() == kStoppedTitle; }));
    }

    // Every axis label, the time text and the position text read as numbers, never "INF" or "NAN".
    void expectOnlyNumbersShown() {
        QStringList shown = axisLabels();
        shown << timeText() << form().components().EncoderPositionText->text();
        for (const QString& text : shown) {
            EXPECT_FALSE(text.contains(QLatin1String("INF")) || text.contains(QLatin1String("NAN")))
                << text.toStdString();
        }
    }
};

TEST_F(LoadedFileTest, AFileCutShortLoadsItsCompleteRowsWithOneWarningLine) {
    ASSERT_NO_FATAL_FAILURE(startDemo());
    QByteArray contents = kPosHeader;
    for (int i = 0; i < 40; ++i) {
        contents += QByteArray::number(i * 100) + "\t\t\t100.00000000\t\t0.00500\r\n";
    }
    contents += "4000\t\t\t100.0"; // line 46, cut within the velocity
    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("cut.pos"), contents));
    EXPECT_EQ(lastMessage(), std::string("Position and Velocity Data successfully loaded\n\n"
                                         "Line 46: an incomplete last row was skipped"));
    EXPECT_EQ(state().currentDisplay, DisplayMode::EncoderPosition);
    EXPECT_EQ(link()->ringState(DataSet::PositionVelocity).writeIndex, 40);
    ASSERT_NO_FATAL_FAILURE(replayToTheEnd());
    EXPECT_GT(litPixels(), 0);
}

// A loaded file is seen whole at once, on ranges that fit it (as a stopped display shows its ring),
// and stays drawn; View still replays it.
TEST_F(LoadedFileTest, ALoadedFileIsDrawnWholeAtOnceAndViewStillReplaysIt) {
    ASSERT_NO_FATAL_FAILURE(startDemo());
    QByteArray contents = kPosHeader;
    for (int i = 0; i < 40; ++i) { // 0 .. 3900 counts of 0.001 mm, 0.005 s apart
        contents += QByteArray::number(i * 100) + "\t\t\t100.00000000\t\t0.00500\r\n";
    }
    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("ramp.pos"), contents));
    EXPECT_GT(litPixels(), 0) << "drawn without a replay";
    // Autoscaled: the upper position label (YValue1) is the file's highest position, 3.9 mm, not 1.
    const QStringList labels = axisLabels();
    EXPECT_NEAR(labels.at(5).toDouble(), 3.9, 0.05) << labels.join(u' ').toStdString();
    EXPECT_NEAR(labels.at(9).toDouble(), 0.0, 0.05) << labels.join(u' ').toStdString();
    runFor(std::chrono::milliseconds(300)); // activation and repaints keep what was drawn
    EXPECT_GT(litPixels(), 0);

    QByteArray circle = "ze701.1encodersignal\r\nxAD\tyAD\tMag\tAngle\tTime\r\n";
    for (int i = 0; i < 400; ++i) {
        const double angle = 2.0 * M_PI * i / 400.0;
        const auto word = [](double reading) {
            return QByteArray::number(((static_cast<int>(std::lround(reading)) + 2048) ^ 0x800) << 4);
        };
        circle +=
            word(800.0 * std::cos(angle)) + "\t" + word(800.0 * std::sin(angle)) + "\t0\t0\t0.00010\r\n";
    }
    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("circle.lis"), circle));
    EXPECT_EQ(state().currentDisplay, DisplayMode::EncoderSignal);
    EXPECT_GT(litPixels(), 100) << "the whole figure at once";
    ASSERT_NO_FATAL_FAILURE(replayToTheEnd());
    EXPECT_GT(litPixels(), 100);
}

// Opened on loaded files, the Alignment window measures them: an xAD offset of 100 A/D units (4.9 %
// of full scale) on a circle of 1000 (48.8 %) fails its row and the verdict, before and after a
// replay; a loaded sweep fills the travel rows. The file is judged whole, all three of its periods,
// not by the newest records that follow a live adjustment.
TEST_F(LoadedFileTest, TheAlignmentWindowJudgesLoadedFilesAndTheirReplay) {
    ASSERT_NO_FATAL_FAILURE(startDemo());
    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("offset.lis"), encoderSignalFile(1000.0, 100.0)));
    ASSERT_NO_FATAL_FAILURE(choose("Alignment1"));
    ASSERT_TRUE(program->alignment()->isVisible());
    ASSERT_TRUE(alignmentShows("OffsetXGrade", QStringLiteral("FAIL")))
        << alignmentText("OffsetXValue").toStdString() << " / "
        << alignmentText("AlignmentState").toStdString();
    const auto expectTheOffsetCircle = [this] {
        EXPECT_NEAR(alignmentNumber("OffsetXValue"), 4.88, 0.1)
            << alignmentText("OffsetXValue").toStdString();
        EXPECT_NEAR(alignmentNumber("AmplitudeXValue"), 48.8, 0.2);
        EXPECT_NEAR(alignmentNumber("OffsetYValue"), 0.0, 0.1);
        EXPECT_EQ(alignmentText("OffsetYGrade"), QStringLiteral("PASS"));
        EXPECT_EQ(alignmentText("VerdictValue"), QStringLiteral("FAIL"));
        EXPECT_TRUE(
            alignmentText("AlignmentState").startsWith(QStringLiteral("Measured over 3.0 signal periods")))
            << alignmentText("AlignmentState").toStdString();
    };
    expectTheOffsetCircle();

    ASSERT_NO_FATAL_FAILURE(replayToTheEnd());
    runFor(3 * std::chrono::milliseconds(dialogs::AlignmentWindow::kRefreshMs));
    expectTheOffsetCircle();

    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("sweep.str"), signalStrengthFile(1000.0)));
    ASSERT_TRUE(alignmentShows("SignalMinGrade", QStringLiteral("PASS")))
        << alignmentText("SignalMinValue").toStdString();
    EXPECT_NEAR(alignmentNumber("SignalMinValue"), 48.8, 0.2);
    EXPECT_NEAR(alignmentNumber("SignalMaxValue"), 48.8, 0.2);
    // The level follows at the window's next refresh after the sweep is drawn.
    EXPECT_TRUE(runUntil([this] { return std::abs(alignmentNumber("LevelValue") - 48.8) <= 0.2; },
                         std::chrono::seconds(5)))
        << "the level of the sweep loaded last: " << alignmentText("LevelValue").toStdString();
}

TEST_F(LoadedFileTest, AByteOrderMarkBeforeTheTypeLineLoads) {
    ASSERT_NO_FATAL_FAILURE(startDemo());
    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("marked.pos"), QByteArray("\xEF\xBB\xBF") + kPosHeader +
                                                                   "5\t\t\t1.00000000\t\t0.01000\r\n"));
    EXPECT_EQ(lastMessage(), std::string("Position and Velocity Data successfully loaded"));
    EXPECT_EQ(link()->ringState(DataSet::PositionVelocity).writeIndex, 1);
}

TEST_F(LoadedFileTest, CountsNoElectronicsCanReportAreRefusedWithTheirLine) {
    ASSERT_NO_FATAL_FAILURE(startDemo());
    // The lowest 32-bit count: its neighbour below overflowed when the replay began.
    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("crafted.pos"),
                                 QByteArray(kPosHeader) + "1\t\t\t0.50000000\t\t0.01000\r\n"
                                                          "-2147483648\t\t0.50000000\t\t0.01000\r\n"));
    EXPECT_EQ(lastMessage(), std::string("Invalid ZE70 Software File Type\n\n"
                                         "Line 7: Pos is not a whole number from -1073741823 to 1073741823"));
    EXPECT_EQ(state().currentDisplay, DisplayMode::StatusAndSetup);
    EXPECT_FALSE(link()->ringState(DataSet::PositionVelocity).loadedFromFile);
}

// The program itself saves 0 units per count (a grating pitch of 0) and negative ones (a negative
// pitch): such files load, replay and draw, and every label shows a number.
TEST_F(LoadedFileTest, ZeroAndNegativeUnitsPerCountLoadReplayAndDraw) {
    startDemo();
    for (const char* unitsPerCount : {"0", "-0.005"}) {
        SCOPED_TRACE(unitsPerCount);
        const QByteArray header = QByteArray("PosUnits=microns\r\nPositionResMult=") + unitsPerCount +
                                  "\r\nPositionInterpMult=1\r\n";
        load(QStringLiteral("units.pos"), "ze701.1positionvelocity\r\n" + header +
                                              "Pos\t\t\tVel\t\t\tTime\r\n"
                                              "100\t\t\t1.50000000\t\t0.01000\r\n"
                                              "-200\t\t\t-1.50000000\t\t0.01000\r\n"
                                              "300\t\t\t0.00000000\t\t0.01000\r\n");
        ASSERT_EQ(lastMessage(), std::string("Position and Velocity Data successfully loaded"));
        replayToTheEnd();
        expectOnlyNumbersShown();

        load(QStringLiteral("units.str"), "ze701.1signalstrength\r\n" + header +
                                              "Pos\txAD\tyAD\tTime\r\n"
                                              "100\t32752\t32752\t0.01000\r\n"
                                              "-200\t16\t32752\t0.01000\r\n"
                                              "300\t32752\t16\t0.01000\r\n");
        ASSERT_EQ(lastMessage(), std::string("Signal Strength Data successfully loaded"));
        replayToTheEnd();
        EXPECT_GT(litPixels(), 0);
        expectOnlyNumbersShown();

        load(QStringLiteral("units.man"), "ze701.1setupandstatus\r\n" + header +
                                              "Pos\txAD\tyAD\tStatus\tTime\r\n"
                                              "100\t32752\t32752\t0\t0.0100\r\n"
                                              "-200\t16\t16\t0\t0.0100\r\n");
        ASSERT_EQ(lastMessage(), std::string("Setup and Status Data successfully loaded"));
        replayToTheEnd();
        expectOnlyNumbersShown();
    }
}

// The ends of every accepted range at once: positions of a 30-bit reading less a 30-bit zero offset
// at both ends, the largest velocities of a float, enormous and tiny units. The replay must draw
// (the sanitizer build fails on any overflow) and show numbers only.
TEST_F(LoadedFileTest, TheLargestValuesAFileMayHoldReplayAndDraw) {
    ASSERT_NO_FATAL_FAILURE(startDemo());
    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("extreme.pos"),
                                 "ze701.1positionvelocity\r\nPosUnits=mm\r\nPositionResMult=1E30\r\n"
                                 "PositionInterpMult=1\r\nPos\t\t\tVel\t\t\tTime\r\n"
                                 "1073741823\t\t3.4028234E38\t\t0.00001\r\n"
                                 "-1073741823\t\t-3.4028234E38\t\t0.00001\r\n"
                                 "0\t\t\t0.00000000\t\t0.00000\r\n"
                                 "1073741823\t\t-1.50000000\t\t0.01000\r\n"
                                 "-1073741823\t\t1.50000000\t\t0.01000\r\n"));
    ASSERT_EQ(lastMessage(), std::string("Position and Velocity Data successfully loaded"));
    ASSERT_NO_FATAL_FAILURE(replayToTheEnd());
    EXPECT_GT(litPixels(), 0);
    expectOnlyNumbersShown();

    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("extreme.str"),
                                 "ze701.1signalstrength\r\nPosUnits=deg\r\nPositionResMult=1E-30\r\n"
                                 "PositionInterpMult=0.25\r\nPos\txAD\tyAD\tTime\r\n"
                                 "1073741823\t32752\t32752\t0.01000\r\n"
                                 "-1073741823\t32752\t32752\t0.01000\r\n"
                                 "1073741822\t16\t16\t0.00000\r\n"
                                 "-5\t32752\t16\t0.01000\r\n"));
    ASSERT_EQ(lastMessage(), std::string("Signal Strength Data successfully loaded"));
    EXPECT_GT(litPixels(), 0) << "a loaded file is drawn whole at once, before any replay";
    ASSERT_NO_FATAL_FAILURE(replayToTheEnd());
    EXPECT_GT(litPixels(), 0);
    expectOnlyNumbersShown();

    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("extreme.man"),
                                 "ze701.1setupandstatus\r\nPosUnits=mm\r\nPositionResMult=1E30\r\n"
                                 "PositionInterpMult=1\r\nPos\txAD\tyAD\tStatus\tTime\r\n"
                                 "1073741823\t32752\t32752\t65535\t0.0100\r\n"
                                 "-1073741823\t16\t16\t0\t0.0100\r\n"));
    ASSERT_EQ(lastMessage(), std::string("Setup and Status Data successfully loaded"));
    ASSERT_NO_FATAL_FAILURE(replayToTheEnd());
    expectOnlyNumbersShown();
}

} // namespace
} // namespace orvex::test
