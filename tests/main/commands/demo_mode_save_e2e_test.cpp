// Data captured live survives the loss of the electronics: after the communication-error question
// ends in demo mode, every data set that holds samples can still be saved, in its exact file format
// and with the units it was acquired in. The whole program offscreen against the simulated
// electronics; the save dialog is answered by a function, everything else through the windows.
#include "link/electronics_link.h"
#include "main/commands/device_commands.h"
#include "main/main_form.h"
#include "support/program_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <ostream>

using namespace orvex::core;
using namespace orvex::dialogs;
using namespace orvex::link;
using namespace orvex::main;

namespace orvex::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kDemoTitle = "Tessel Orvex Software - Demo Mode";

// One data set: its File > Save item, its file and the exact header and row shape of that file.
struct SavedFile {
    const char* saveItem;
    const char* name;
    DataSet dataSet;
    QStringList header; // with the units of the acquisition
    const char* row;    // a pattern for every data row
};

QStringList unitsHeader(const char* typeLine, const char* columns) {
    return {QString::fromLatin1(typeLine), QStringLiteral("PosUnits=counts"),
            QStringLiteral("PositionResMult=1"),
            // Interpolation 1024 of 4096.
            QStringLiteral("PositionInterpMult=0.25"), QString::fromLatin1(columns)};
}

const SavedFile kSavedFiles[] = {
    {"StatusandSetup1", "live.man", DataSet::SetupStatus,
     unitsHeader("ze701.1setupandstatus", "Pos\txAD\tyAD\tStatus\tTime"),
     R"(^-?\d+\t\d+\t\d+\t\d+\t\d+\.\d{4}$)"},
    {"EncoderSignal1",
     "live.lis",
     DataSet::EncoderSignal,
     {QStringLiteral("ze701.1encodersignal"), QStringLiteral("xAD\tyAD\tMag\tAngle\tTime")},
     R"(^\d+\t\d+\t\d+\t\d+\t\d+\.\d{5}$)"},
    {"SignalStrengthData1", "live.str", DataSet::SignalStrength,
     unitsHeader("ze701.1signalstrength", "Pos\txAD\tyAD\tTime"), R"(^-?\d+\t\d+\t\d+\t\d+\.\d{5}$)"},
    // Three tabs after a position of fewer than 6 characters (the sign counts), two after a longer one.
    {"PositionandVelocityData1", "live.pos", DataSet::PositionVelocity,
     unitsHeader("ze701.1positionvelocity", "Pos\t\t\tVel\t\t\tTime"),
     R"(^((\d{1,5}|-\d{1,4})\t\t\t|(\d{6,}|-\d{5,})\t\t)-?\d+\.\d{8}\t\t\d+\.\d{5}$)"},
};

// How the electronics go away for good.
struct LinkLoss {
    const char* name;
    bool disconnect; // the line itself goes (unplugged), or the electronics only fall silent
    // To the communication-error question, the last one "No" (or "All", a search that finds nothing
    // and "Ignore" to its question).
    QStringList answers;
};

void PrintTo(const LinkLoss& loss, std::ostream* out) {
    *out << loss.name;
}

class DemoModeSave : public ProgramTest, public testing::WithParamInterface<LinkLoss> {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(files.isValid());
    }

    void answerSaveDialogs() {
        CommandUi ui;
        ui.chooseSaveFile = [this](QWidget*, const SaveFileRequest&) { return savePath; };
        ui.chooseOpenFile = [this](QWidget*, const OpenFileRequest&) { return openPath; };
        ASSERT_NO_FATAL_FAILURE(answerCommandBoxes(ui));
    }

    bool settled() {
        return answers.pendingAnswers() == 0 && controller().dispatcher().pending() == ReadWriteRequest::None;
    }

    // Each display acquires live for a moment, so that every data set holds samples.
    void acquireOnEveryDisplay() {
        ze70sim::Config config = simConfig();
        config.interpolation = 1024;
        config.motion.kind = ze70sim::MotionKind::Sine;
        config.motion.amplitude = 3.0;
        ASSERT_NO_FATAL_FAILURE(startLive(config));
        answerSaveDialogs();
        // However slow the machine: each display goes on until the electronics have sent it a good
        // many samples (four replies make a polled sample, one record a streamed one).
        const auto replies = [this] { return sim->counters().replies; };
        const auto records = [this] { return sim->counters().records; };
        ASSERT_TRUE(runUntil([&, from = replies()] { return replies() >= from + 80; }));
        for (const char* display : {"Lissajous1", "SignalMonitor1", "EncoderPositionPlot1"}) {
            ASSERT_NO_FATAL_FAILURE(choose(display));
            ASSERT_TRUE(runUntil([this] { return settled() && acquiring(); })) << display;
            ASSERT_TRUE(runUntil([&, from = records()] { return records() >= from + 200; })) << display;
        }
        // Back to the polled display: its exchanges notice at once when the electronics go quiet.
        click("SetFrequencyButton"); // "Back To Main"
        ASSERT_TRUE(runUntil([this] {
            return settled() && acquiring() && state().currentDisplay == DisplayMode::StatusAndSetup;
        }));
        ASSERT_TRUE(runUntil([&, from = replies()] { return replies() >= from + 80; }));
    }

    // Ends in demo mode; `held` gets what each data set held when the first question came, after the
    // acquisition had ended.
    void loseTheElectronics(const LinkLoss& loss, int (&held)[kDataSetCount]) {
        answers.answer(loss.answers.front(), [this, &held] {
            for (int d = 0; d < kDataSetCount; ++d) {
                held[d] = heldSamples(static_cast<DataSet>(d));
            }
        });
        for (const QString& answer : loss.answers.mid(1)) {
            answers.answer(answer);
        }
        if (loss.disconnect) {
            sim->disconnect();
        } else {
            sim->setSilent(true);
        }
        ASSERT_TRUE(runUntil([this] { return state().demoMode && settled() && !acquiring(); }));
        EXPECT_EQ(answers.seen().size(), loss.answers.size());
        EXPECT_EQ(title(), QString::fromLatin1(kDemoTitle));
    }

    int heldSamples(DataSet d) {
        const RingState& ring = link()->ringState(d);
        return ring.ringFull ? link()->ringSize(d) : ring.writeIndex;
    }

    // Saves through File > Save and returns the file's lines (each checked to end with CR LF).
    QStringList save(const SavedFile& file) {
        savePath = files.filePath(QString::fromLatin1(file.name));
        const int asked = static_cast<int>(answers.seen().size());
        choose(file.saveItem);
        EXPECT_TRUE(runUntil([this] { return settled() && !acquiring(); })) << file.name;
        EXPECT_EQ(answers.seen().size(), asked) << "no question or message on a save in demo mode";
        QFile saved(savePath);
        if (!saved.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << file.name << " was not written";
            return {};
        }
        const QString text = QString::fromLatin1(saved.readAll());
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n"))) << file.name;
        EXPECT_EQ(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n"))) << file.name;
        QStringList lines = text.split(QStringLiteral("\r\n"));
        lines.removeLast(); // after the last line's end
        return lines;
    }

    void expectSavedWithItsSamples(const SavedFile& file, const QStringList& header) {
        const int samples = heldSamples(file.dataSet);
        ASSERT_GT(samples, 0) << file.name << ": nothing was acquired";
        const QStringList lines = save(file);
        ASSERT_GE(lines.size(), header.size()) << file.name;
        EXPECT_EQ(lines.mid(0, header.size()), header) << file.name;
        const QStringList rows = lines.mid(header.size());
        EXPECT_EQ(rows.size(), samples) << file.name << ": every sample held";
        const QRegularExpression pattern(QString::fromLatin1(file.row));
        for (const QString& row : rows) {
            ASSERT_TRUE(pattern.match(row).hasMatch()) << file.name << ": " << row.toStdString();
        }
    }

    QTemporaryDir files;
    QString savePath;
    QString openPath;
};

TEST_P(DemoModeSave, EveryDataSetAcquiredLiveIsSavedWithItsUnits) {
    ASSERT_NO_FATAL_FAILURE(acquireOnEveryDisplay());
    ASSERT_FALSE(HasFatalFailure());
    int held[kDataSetCount] = {};
    ASSERT_NO_FATAL_FAILURE(loseTheElectronics(GetParam(), held));
    ASSERT_FALSE(HasFatalFailure());

    for (const SavedFile& file : kSavedFiles) {
        EXPECT_EQ(heldSamples(file.dataSet), held[static_cast<int>(file.dataSet)])
            << file.name << ": demo mode keeps what was captured";
    }
    EXPECT_TRUE(menuEnabled("Savedata1"));
    for (const SavedFile& file : kSavedFiles) {
        EXPECT_TRUE(menuEnabled(file.saveItem)) << file.saveItem;
    }
    for (const SavedFile& file : kSavedFiles) {
        ASSERT_NO_FATAL_FAILURE(expectSavedWithItsSamples(file, file.header));
    }
    EXPECT_TRUE(state().demoMode);
    EXPECT_FALSE(acquiring());
}

INSTANTIATE_TEST_SUITE_P(
    LinkLosses, DemoModeSave,
    testing::Values(LinkLoss{"SilentAnsweredNo", false, {QStringLiteral("No")}},
                    LinkLoss{"UnpluggedForGood", true, {QStringLiteral("Yes"), QStringLiteral("No")}},
                    LinkLoss{
                        "UnpluggedAndSearchedFor", true, {QStringLiteral("All"), QStringLiteral("Ignore")}}),
    [](const testing::TestParamInfo<LinkLoss>& tested) { return std::string(tested.param.name); });

using DemoModeSaveAfterLoad = DemoModeSave;

// A file loaded in demo mode brings its own units for what is shown; the data acquired live keeps the
// units it was acquired in, and a data set with no samples offers nothing to save.
TEST_F(DemoModeSaveAfterLoad, LiveDataKeepsItsUnitsWhenAFileBringsOthers) {
    {
        ElectronicsLink writer(9);
        PositionVelocityRing& ring = writer.positionVelocityRing();
        for (std::size_t i = 0; i < 20; ++i) {
            ring.position[i] = static_cast<std::int32_t>(i) * 100;
            ring.velocity[i] = 5000.0f;
            ring.interval[i] = 0.02f;
        }
        ring.state.writeIndex = 20;
        openPath = files.filePath(QStringLiteral("other.pos"));
        ASSERT_NO_THROW(writer.SavePositionVelocity(openPath, QStringLiteral("mm"), 0.0005f, 1.0f));
    }
    ASSERT_NO_FATAL_FAILURE(acquireOnEveryDisplay());
    ASSERT_FALSE(HasFatalFailure());
    int held[kDataSetCount] = {};
    ASSERT_NO_FATAL_FAILURE(loseTheElectronics({"SilentAnsweredNo", false, {QStringLiteral("No")}}, held));
    ASSERT_FALSE(HasFatalFailure());

    answers.answer(QStringLiteral("OK"));
    ASSERT_NO_FATAL_FAILURE(choose("Loaddata1"));
    ASSERT_TRUE(runUntil([this] { return settled() && !acquiring(); }));
    EXPECT_EQ(answers.seen().last().text, QStringLiteral("Position and Velocity Data successfully loaded"));
    EXPECT_EQ(heldSamples(DataSet::PositionVelocity), 20);

    ASSERT_NO_FATAL_FAILURE(expectSavedWithItsSamples(kSavedFiles[0], kSavedFiles[0].header));
    // The loaded data is saved with the header it was loaded with.
    QFile loaded(openPath);
    ASSERT_TRUE(loaded.open(QIODevice::ReadOnly));
    const QStringList loadedHeader =
        QString::fromLatin1(loaded.readAll()).split(QStringLiteral("\r\n")).mid(0, 5);
    ASSERT_EQ(loadedHeader.value(1), QStringLiteral("PosUnits=mm"));
    ASSERT_NO_FATAL_FAILURE(expectSavedWithItsSamples(kSavedFiles[3], loadedHeader));
}

TEST_F(DemoModeSaveAfterLoad, WithoutDataNothingIsOfferedForSaving) {
    answers.answer(QStringLiteral("Ignore")); // no electronics at all
    startProgram();
    ASSERT_TRUE(state().demoMode);
    EXPECT_FALSE(menuEnabled("Savedata1"));
    for (const SavedFile& file : kSavedFiles) {
        EXPECT_FALSE(menuEnabled(file.saveItem)) << file.saveItem;
    }
}

} // namespace
} // namespace orvex::test
