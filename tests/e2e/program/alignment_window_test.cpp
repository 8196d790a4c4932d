// The Alignment window in the running program, offscreen, against the simulated electronics: opened
// from the Tools menu beside a live display, it judges the figure the Encoder Signal display
// acquires. A large offset on one channel turns that row red and the verdict to fail; a good setting
// shows the rows green (the verdict waits for the sweep); a still scale asks for movement instead of
// numbers.
#include "dialogs/alignment_window.h"
#include "main/form_components.h"
#include "main/main_form.h"
#include "support/program_fixture.h"
#include "widgets/value_box.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvex::link;

namespace orvex::test {
namespace {

using namespace std::chrono_literals;

// The wording the window uses for a still scale.
const QString kStillText = QStringLiteral("move the scale through at least one signal period");
const QString kNothing = QStringLiteral("\u2014");

enum class Colour { Red, Yellow, Green, None };

Colour colourOf(const QLabel& label) {
    const QColor c = label.palette().color(QPalette::Window);
    if (c.red() > 200 && c.green() < 80 && c.blue() < 80) {
        return Colour::Red;
    }
    if (c.red() > 200 && c.green() > 150 && c.blue() < 80) {
        return Colour::Yellow;
    }
    if (c.green() > 150 && c.red() < 80 && c.blue() < 80) {
        return Colour::Green;
    }
    return Colour::None;
}

class AlignmentWindowTest : public ProgramTest {
protected:
    // The simulated electronics with the scale moving steadily (a few periods a second, a hand's
    // pace) or standing still, a little noise, and an offset on the xAD channel.
    static ze70sim::Config movingScale(double offsetX, bool moving = true) {
        ze70sim::Config config = simConfig();
        config.signal.offsetX = offsetX;
        config.signal.noise = 5.0;
        config.seed = 7;
        if (moving) {
            config.motion.kind = ze70sim::MotionKind::Constant;
            config.motion.velocity = 3.0; // periods per second
        }
        return config;
    }

    void showEncoderSignal() {
        ASSERT_NO_FATAL_FAILURE(click("EncoderSignalButton"));
        ASSERT_TRUE(runUntilServed());
        ASSERT_TRUE(
            runUntil([this] { return link()->ringState(DataSet::EncoderSignal).threadActive.load(); }));
    }

    dialogs::AlignmentWindow& openAlignment() {
        choose("Alignment1");
        dialogs::AlignmentWindow* window = program->alignment();
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->isModal());
        return *window;
    }

    QLabel& label(const char* name) {
        auto* found = program->alignment()->findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        static QLabel missing;
        return found != nullptr ? *found : missing;
    }
    QString text(const char* name) { return label(name).text(); }
    // A value shown as "55.7 %".
    double percent(const char* name) { return text(name).section(QLatin1Char(' '), 0, 0).toDouble(); }
    bool showsText(const char* name, const QString& wanted, std::chrono::milliseconds timeout = 20s) {
        return runUntil([&] { return text(name) == wanted; }, timeout);
    }
};

struct SettingCase {
    const char* name;
    double offsetX;       // A/D units on the xAD channel
    const char* grade;    // of the xAD offset row
    Colour colour;        // of that row
    const char* verdict;  // overall
    Colour verdictColour; // of the verdict
};

// 200 A/D units are 9.8 % of full scale, far outside the default ±2.5 % warn band; none is centred.
// A good figure alone is not a pass: the travel was not swept.
const SettingCase kSettings[] = {
    {"bad offset", 200.0, "FAIL", Colour::Red, "FAIL", Colour::Red},
    {"good setting", 0.0, "PASS", Colour::Green, "NOT JUDGED", Colour::None},
};

// A bad offset turns its row red and the verdict to fail; a second run with a good setting turns
// them green and to pass. The numbers stay after Stop: the window reads what the ring holds.
TEST_F(AlignmentWindowTest, AnOffsetRowTurnsRedOnABadSettingAndGreenOnAGoodOne) {
    for (const SettingCase& c : kSettings) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(startLive(movingScale(c.offsetX)));
        ASSERT_NO_FATAL_FAILURE(showEncoderSignal());
        openAlignment();
        ASSERT_TRUE(showsText("OffsetXGrade", QString::fromLatin1(c.grade)))
            << text("OffsetXValue").toStdString();
        EXPECT_EQ(colourOf(label("OffsetXGrade")), c.colour);
        EXPECT_EQ(colourOf(label("OffsetXValue")), c.colour);
        EXPECT_EQ(text("VerdictValue"), QString::fromLatin1(c.verdict));
        EXPECT_EQ(colourOf(label("VerdictValue")), c.verdictColour);
        // Only the channel with the offset is out: the other one and the phase stay green.
        EXPECT_EQ(text("OffsetYGrade"), QStringLiteral("PASS"));
        EXPECT_EQ(colourOf(label("OffsetYGrade")), Colour::Green);
        EXPECT_EQ(text("PhaseErrorGrade"), QStringLiteral("PASS"));
        EXPECT_TRUE(text("AlignmentState").startsWith(QStringLiteral("Measured over")))
            << text("AlignmentState").toStdString();
        // The value is the offset the simulator was set to, in % of full scale.
        const double shown = text("OffsetXValue").section(QLatin1Char(' '), 0, 0).toDouble();
        EXPECT_NEAR(shown, c.offsetX / 2048.0 * 100.0, 0.5) << text("OffsetXValue").toStdString();

        ASSERT_NO_FATAL_FAILURE(click("StopButton"));
        ASSERT_TRUE(runUntil([this] { return !acquiring(); }));
        runFor(3 * std::chrono::milliseconds(dialogs::AlignmentWindow::kRefreshMs));
        EXPECT_EQ(text("OffsetXGrade"), QString::fromLatin1(c.grade)) << "after Stop";
        EXPECT_EQ(text("VerdictValue"), QString::fromLatin1(c.verdict)) << "after Stop";

        program.reset();
        sim.reset();
    }
}

// Opened beside the Status and Setup display it shows the index and the signal level as that display
// does; on the Encoder Signal display with a still scale it asks for movement instead of showing
// numbers, while the signal level and its peak-hold (the gap adjustment) still follow the signal.
TEST_F(AlignmentWindowTest, AStillScaleAsksForMovementWhileLevelAndIndexAreShown) {
    ASSERT_NO_FATAL_FAILURE(startLive(movingScale(0.0, false)));
    openAlignment();
    const auto indexShown = [this] { return form().components().IndexBox->text().trimmed(); };
    ASSERT_TRUE(runUntil([&] { return !indexShown().isEmpty() && text("IndexValue") == indexShown(); }, 10s))
        << text("IndexValue").toStdString() << " / " << indexShown().toStdString();

    // The gap is set on the Status and Setup display: its level, 1140 A/D units of 2048, is shown.
    ASSERT_TRUE(runUntil([&] { return text("LevelValue") != kNothing; }, 10s)) << "no level beside the gauge";
    EXPECT_NEAR(percent("LevelValue"), 55.7, 1.5) << text("LevelValue").toStdString();

    ASSERT_NO_FATAL_FAILURE(showEncoderSignal());
    ASSERT_TRUE(showsText("AlignmentState", kStillText)) << text("AlignmentState").toStdString();
    for (const char* row : {"AmplitudeXValue", "OffsetXValue", "PhaseErrorValue", "RadiusMinValue"}) {
        EXPECT_EQ(text(row), kNothing) << row;
    }
    EXPECT_EQ(text("OffsetXGrade"), kNothing);
    EXPECT_EQ(colourOf(label("OffsetXGrade")), Colour::None);
    EXPECT_EQ(text("VerdictValue"), QStringLiteral("NOT JUDGED")); // nothing to judge the figure by

    // The simulator's optimal level is 1140 A/D units: 55.7 % of full scale.
    ASSERT_TRUE(runUntil([&] { return text("LevelValue") != kNothing; }));
    EXPECT_NEAR(percent("LevelValue"), 55.7, 1.5) << text("LevelValue").toStdString();
    EXPECT_NEAR(percent("PeakLevelValue"), 55.7, 1.5) << text("PeakLevelValue").toStdString();

    // A weaker signal lowers the level; the peak-hold keeps the best until Reset.
    sim->setSignalLevel(ze70sim::LevelName::Marginal);
    ASSERT_TRUE(runUntil([&] { return percent("LevelValue") < 40.0; })) << text("LevelValue").toStdString();
    EXPECT_NEAR(percent("PeakLevelValue"), 55.7, 1.5) << text("PeakLevelValue").toStdString();
    QTest::mouseClick(program->alignment()->findChild<QPushButton*>(QStringLiteral("ResetPeakButton")),
                      Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return text("PeakLevelValue") != kNothing; }));
    EXPECT_LT(percent("PeakLevelValue"), 40.0) << text("PeakLevelValue").toStdString();
    EXPECT_EQ(text("AlignmentState"), kStillText);
}

// Beside the Signal Strength display the level and its peak-hold follow the sweep and the travel
// rows are judged, while the verdict waits for the figure: a good sweep alone is not judged, but a
// failing one is a failure.
TEST_F(AlignmentWindowTest, BesideTheSweepTheLevelFollowsItAndOnlyAFailureIsAVerdict) {
    ASSERT_NO_FATAL_FAILURE(startLive(movingScale(0.0)));
    ASSERT_NO_FATAL_FAILURE(click("SignalStrengthButton"));
    ASSERT_TRUE(runUntilServed());
    openAlignment();
    ASSERT_TRUE(showsText("SignalMinGrade", QStringLiteral("PASS"))) << text("SignalMinValue").toStdString();
    EXPECT_EQ(text("AmplitudeXValue"), kNothing);
    EXPECT_EQ(text("VerdictValue"), QStringLiteral("NOT JUDGED")) << "a pass judged on the sweep alone";
    EXPECT_EQ(colourOf(label("VerdictValue")), Colour::None);

    ASSERT_TRUE(runUntil([&] { return text("LevelValue") != kNothing; })) << "no level beside the sweep";
    EXPECT_NEAR(percent("LevelValue"), 55.7, 1.5) << text("LevelValue").toStdString();
    sim->setSignalLevel(ze70sim::LevelName::Marginal);
    ASSERT_TRUE(runUntil([&] { return percent("LevelValue") < 40.0; })) << text("LevelValue").toStdString();
    EXPECT_NEAR(percent("PeakLevelValue"), 55.7, 1.5) << text("PeakLevelValue").toStdString();

    sim->setSignalLevel(ze70sim::LevelName::Poor);
    ASSERT_TRUE(showsText("SignalMinGrade", QStringLiteral("FAIL"))) << text("SignalMinValue").toStdString();
    EXPECT_EQ(text("VerdictValue"), QStringLiteral("FAIL"));
    EXPECT_EQ(colourOf(label("VerdictValue")), Colour::Red);
}

} // namespace
} // namespace orvex::test
