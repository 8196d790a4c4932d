// The electronics are lost while a plot display acquires and the technician answers "No" (demo mode).
// What was captured stays in front of them: the figure stays drawn, the display can stop, step back
// and replay its data and save it, and every display whose data set holds samples can be reached and
// shows its data. Whole program offscreen against the simulated electronics.
#include "link/electronics_link.h"
#include "main/commands/command_ui.h"
#include "plot_display_fixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace orvex::core;
using namespace orvex::link;
using namespace orvex::main;

namespace orvex::test {
namespace {

const QString kDemoTitle = QStringLiteral("Tessel Orvex Software - Demo Mode");

const PlotCase kPlots[] = {kEncoderSignal, kSignalStrength, kEncoderPosition};

class HeldDataAfterLoss : public PlotDisplayTest, public ::testing::WithParamInterface<PlotCase> {
protected:
    bool settled() {
        return answers.pendingAnswers() == 0 && controller().dispatcher().pending() == ReadWriteRequest::None;
    }
    int heldSamples(DataSet d) {
        const RingState& ring = link()->ringState(d);
        return ring.ringFull ? link()->ringSize(d) : ring.writeIndex;
    }
    // Every plot display acquires for a moment, the tested one last; it is still live when the
    // electronics fall silent and the question is answered "No".
    void acquireEverywhereThenLoseTheElectronics(const PlotCase& tested) {
        startMoving();
        CommandUi ui;
        ui.chooseSaveFile = [this](QWidget*, const dialogs::SaveFileRequest&) { return savePath; };
        answerCommandBoxes(ui);
        for (const PlotCase& plot : kPlots) {
            if (plot.display != tested.display) {
                visit(plot);
            }
        }
        visit(tested);
        ASSERT_TRUE(runUntil([this] { return litPixels() > 20; })) << "no figure drawn";
        answers.answer(QStringLiteral("No"));
        sim->setSilent(true);
        ASSERT_TRUE(runUntil([this] { return state().demoMode && settled() && !acquiring(); }));
        ASSERT_EQ(title(), kDemoTitle);
        for (int d = 0; d < kDataSetCount; ++d) {
            ASSERT_GT(heldSamples(static_cast<DataSet>(d)), 0) << "data set " << d << " holds nothing";
        }
    }
    void visit(const PlotCase& plot) {
        if (state().currentDisplay == DisplayMode::StatusAndSetup) {
            switchTo(plot);
        } else {
            switchTo(plot, true);
        }
        ASSERT_FALSE(HasFatalFailure());
        const int from = heldSamples(plot.data);
        ASSERT_TRUE(runUntil([&] { return heldSamples(plot.data) >= from + 200; })) << plot.name;
    }
    QString savePath;
};

TEST_P(HeldDataAfterLoss, TheDisplayKeepsItsFigureAndEveryDataSetStaysReachable) {
    const PlotCase& plot = GetParam();
    acquireEverywhereThenLoseTheElectronics(plot);
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_EQ(state().currentDisplay, plot.display);
    runFor(std::chrono::milliseconds(300));
    EXPECT_GT(litPixels(), 20) << "the figure was cleared";
    for (const char* button :
         {"StopButton", "ReviewButton", "FastButton", "CenterIndexButton", "SetFrequencyButton"}) {
        EXPECT_TRUE(buttonEnabled(button)) << button << " (Stop, Back, View, Save Data, Back To Main)";
    }
    EXPECT_FALSE(buttonEnabled("AcquireButton")) << "nothing to acquire from";
    for (const char* item :
         {"Savedata1", "Mainwindow1", "Lissajous1", "SignalMonitor1", "EncoderPositionPlot1"}) {
        EXPECT_TRUE(menuEnabled(item)) << item;
    }

    // Back steps back through the data, View replays it from there to its end, as a stop.
    click("ReviewButton");
    ASSERT_TRUE(runUntil([this] { return settled() && !acquiring(); }));
    EXPECT_EQ(title(), kStoppedTitle);
    click("FastButton");
    EXPECT_EQ(state().views.of(plot.display), ViewState::Buffered);
    ASSERT_TRUE(runUntil([this] { return title() == kStoppedTitle && settled() && !acquiring(); },
                         std::chrono::seconds(60)));
    EXPECT_GT(litPixels(), 20) << "nothing drawn by the replay";

    // Save Data writes the display's data set.
    ASSERT_TRUE(files.isValid());
    savePath = files.filePath(QStringLiteral("held"));
    click("CenterIndexButton");
    ASSERT_TRUE(runUntil([this] { return settled() && !acquiring(); }));
    QFile saved(savePath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << "Save Data wrote nothing";
    EXPECT_GT(saved.readAll().count('\n'), heldSamples(plot.data));

    // Back To Main and on to every other plot display: each shows its data.
    click("SetFrequencyButton");
    ASSERT_TRUE(
        runUntil([this] { return settled() && state().currentDisplay == DisplayMode::StatusAndSetup; }));
    for (const PlotCase& other : kPlots) {
        EXPECT_TRUE(buttonEnabled(other.button)) << other.button;
    }
    for (const PlotCase& other : kPlots) {
        choose(other.menuItem);
        ASSERT_TRUE(runUntil([&] { return settled() && state().currentDisplay == other.display; }));
        ASSERT_TRUE(runUntil([this] { return !acquiring(); }));
        EXPECT_TRUE(runUntil([this] { return litPixels() > 20; }, std::chrono::seconds(5)))
            << other.name << " shows nothing of its data";
        EXPECT_TRUE(buttonEnabled("FastButton")) << other.name;
    }
    EXPECT_TRUE(state().demoMode);
}

INSTANTIATE_TEST_SUITE_P(Displays, HeldDataAfterLoss, ::testing::ValuesIn(kPlots),
                         [](const ::testing::TestParamInfo<PlotCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace orvex::test
