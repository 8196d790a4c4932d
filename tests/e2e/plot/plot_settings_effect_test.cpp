// The plot settings window on the three live plot displays: applied values change what the plot
// draws, refused values show the warning, leave the window open and change nothing.
#include "dialogs/plot_settings_form.h"
#include "main/form_components.h"
#include "main/main_form.h"
#include "plot_display_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace orvex::core;
using namespace orvex::dialogs;
using namespace orvex::link;
using namespace orvex::main;

namespace orvex::test {
namespace {

// Compared with the whole text of the message box, so the two spaces between the sentences count.
const QString kInvalidNumber =
    QStringLiteral("Invalid number entered.  Please verify all numbers are correct and retry.");

class PlotSettingsEffectTest : public PlotDisplayTest {
protected:
    // Uses EXPECT because a fatal assertion is possible only in a function returning void, and
    // this one returns the window.
    TPlotSettingsForm& openSettings() {
        click("SetInterpolationButton"); // "Plot Settings" on a plot display
        TPlotSettingsForm& window = *program->plotSettings();
        EXPECT_TRUE(window.isVisible());
        return window;
    }
    QLineEdit* box(const char* name) {
        auto* edit = program->plotSettings()->findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(edit, nullptr) << name;
        return edit;
    }
    void setAutoScale(bool ticked) {
        auto* check = program->plotSettings()->findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
        ASSERT_NE(check, nullptr);
        // A click toggles the box, so it is sent only when the state differs. Unlike setChecked it
        // also emits the clicked signal, as a press by the user does.
        if (check->isChecked() != ticked) {
            check->click();
        }
    }
    void pressApply() {
        program->plotSettings()->findChild<QPushButton*>(QStringLiteral("applybutton"))->click();
    }
    // Apply, served, and the plot's thread running again.
    void applyAndServe(DataSet shown) {
        // The pending request is looked at straight after Apply, while it still waits; once it has
        // been served it could no longer be told which request Apply had made.
        pressApply();
        EXPECT_FALSE(program->plotSettings()->isVisible());
        ASSERT_EQ(controller().dispatcher().pending(), ReadWriteRequest::ApplyPlotSettings);
        ASSERT_TRUE(runUntilServed());
        ASSERT_TRUE(runUntil([this, shown] { return threadOf(shown); }));
    }
    double label(QLabel* text) { return text->text().toDouble(); }
    // One display unit of position in raw counts.
    double countsPerUnit() {
        // The inverse of the conversion from raw counts to display units. With a scale of 0.25 and
        // 0.001 units per count, one raw count is 0.00025 units, so one unit is 4000 raw counts.
        return 1.0 / (static_cast<double>(state().conversion.unitsPerCount) *
                      static_cast<double>(state().conversion.interpolationScale));
    }
};

TEST_F(PlotSettingsEffectTest, AShortEncoderPlotLengthKeepsOnlyAFewPoints) {
    startMoving();
    ASSERT_NO_FATAL_FAILURE(switchTo(kEncoderSignal));
    // The full plot has to be seen first. Otherwise the low pixel count further down could simply
    // come from a plot that had not filled yet.
    ASSERT_TRUE(runUntil([this] { return litPixels() > 300; })) << "150 points light more than that";

    openSettings();
    box("displaybox")->setText(QStringLiteral("5"));
    ASSERT_NO_FATAL_FAILURE(applyAndServe(DataSet::EncoderSignal));
    EXPECT_EQ(state().settings.lissplot, 5);
    EXPECT_EQ(link()->LissajousPoints(), 5);
    // Older points are painted over as new ones come: only the newest five samples stay lit.
    const int timeBefore = static_cast<int>(shownTime() * 10.0);
    // Counted in whole tenths of a second: from a text of 1.27 the start is 12, and the wait ends
    // at 16, when the text has reached 1.6. So more than 0.3 seconds of data are drawn with the
    // new length before the pixels are counted.
    ASSERT_TRUE(
        runUntil([this, timeBefore] { return static_cast<int>(shownTime() * 10.0) > timeBefore + 3; }));
    // Allows 24 pixels for each of the five points. The check for more than zero keeps an empty
    // plot from passing.
    EXPECT_LE(litPixels(), 120);
    EXPECT_GT(litPixels(), 0);
}

TEST_F(PlotSettingsEffectTest, AManualSignalStrengthRangeInDisplayUnitsFixesThePositionAxis) {
    startMoving();
    ASSERT_NO_FATAL_FAILURE(switchTo(kSignalStrength));
    ASSERT_TRUE(runUntil([this] { return litPixels() > 20; }));

    openSettings();
    box("displaybox")->setText(QStringLiteral("200"));
    ASSERT_NO_FATAL_FAILURE(setAutoScale(false));
    box("Edit1")->setText(QStringLiteral("-100"));
    box("Edit2")->setText(QStringLiteral("250"));
    ASSERT_NO_FATAL_FAILURE(applyAndServe(DataSet::SignalStrength));
    EXPECT_EQ(state().settings.signalplot, 200);
    EXPECT_EQ(link()->signalPlot().signalPoints, 200);
    EXPECT_TRUE(link()->signalPlot().signalManualRange);
    int32_t minimum = 0;
    int32_t maximum = 0;
    link()->GetSignalStrengthRange(minimum, maximum);
    // The tolerance is one display unit expressed in raw counts, so the stored minimum may lie
    // between -101 and -99 units.
    EXPECT_NEAR(minimum, -100.0 * countsPerUnit(), countsPerUnit());
    EXPECT_NEAR(maximum, 250.0 * countsPerUnit(), countsPerUnit());

    // The position axis shows the fixed range, although the scale moves far beyond it.
    const FormComponents& c = form().components();
    // The labels run from the maximum at index 0 to the minimum at index 4. Index 2 is the middle
    // of the range: (250 - 100) / 2 = 75.
    ASSERT_TRUE(runUntil([this, &c] { return std::abs(label(c.XValue[4]) + 100.0) < 1.0; }))
        << c.XValue[4]->text().toStdString();
    EXPECT_NEAR(label(c.XValue[0]), 250.0, 1.0);
    EXPECT_NEAR(label(c.XValue[2]), 75.0, 1.0);
    // Half a second is about one whole cycle of the simulated movement. The scale passes through
    // its full swing in that time, so an axis that still followed the data would leave the fixed
    // values.
    runFor(std::chrono::milliseconds(500));
    EXPECT_NEAR(label(c.XValue[4]), -100.0, 1.0);
    EXPECT_NEAR(label(c.XValue[0]), 250.0, 1.0);

    // AutoScale again: the axis follows the movement (several thousand counts either way).
    openSettings();
    ASSERT_NO_FATAL_FAILURE(setAutoScale(true));
    ASSERT_NO_FATAL_FAILURE(applyAndServe(DataSet::SignalStrength));
    EXPECT_FALSE(link()->signalPlot().signalManualRange);
    // The fixed range spanned 350 units, from -100 to 250, so a span above 1000 cannot be left
    // over from it.
    ASSERT_TRUE(runUntil([this, &c] { return label(c.XValue[0]) - label(c.XValue[4]) > 1000.0; }))
        << c.XValue[4]->text().toStdString() << " .. " << c.XValue[0]->text().toStdString();
}

TEST_F(PlotSettingsEffectTest, ThePositionWindowSecondsSetTheTimeAxis) {
    startMoving();
    ASSERT_NO_FATAL_FAILURE(switchTo(kEncoderPosition));
    const FormComponents& c = form().components();
    // Reads both labels anew at each call, so the same lambda serves inside the waits and in the
    // final check.
    const auto span = [this, &c] { return label(c.XValue[0]) - label(c.XValue[4]); };
    ASSERT_TRUE(runUntil([&span] { return std::abs(span() - 8.0) < 0.01; })) << "the default 8 seconds";

    openSettings();
    box("displaybox")->setText(QStringLiteral("2.5"));
    ASSERT_NO_FATAL_FAILURE(setAutoScale(true));
    ASSERT_NO_FATAL_FAILURE(applyAndServe(DataSet::PositionVelocity));
    EXPECT_FLOAT_EQ(state().settings.positionplot, 2.5f);
    EXPECT_FLOAT_EQ(link()->positionPlot().positionSeconds, 2.5f);
    ASSERT_TRUE(runUntil([&span] { return std::abs(span() - 2.5) < 0.01; }))
        << c.XValue[4]->text().toStdString() << " .. " << c.XValue[0]->text().toStdString();
    // The window moves on with the time: after it is full, its start is past zero.
    ASSERT_TRUE(runUntil([this, &c] { return label(c.XValue[4]) > 0.0; }, std::chrono::seconds(10)));
    // Both ends have to move together: when the window starts at 0.4 seconds it ends at 2.9.
    EXPECT_NEAR(span(), 2.5, 0.01);
    // A new window starts empty: its trace comes with the records that follow, however late their
    // thread runs.
    EXPECT_TRUE(runUntil([this] { return litPixels() > 0; })) << "no trace in the new window";
}

// A minimum equal to the maximum: the position graph widens such a range (positions below zero by one
// count, velocities by 0.1), so the window accepts it and the plot runs on with the range fixed.
TEST_F(PlotSettingsEffectTest, EqualLimitsArePassedToThePositionPlot) {
    startMoving();
    ASSERT_NO_FATAL_FAILURE(switchTo(kEncoderPosition));
    openSettings();
    ASSERT_NO_FATAL_FAILURE(setAutoScale(false));
    box("Edit1")->setText(QStringLiteral("-5"));
    box("Edit2")->setText(QStringLiteral("-5"));
    // Not the texts the boxes were filled with (an unchanged box keeps its exact value).
    ASSERT_NE(box("Edit3")->text(), QStringLiteral("7"));
    ASSERT_NE(box("Edit4")->text(), QStringLiteral("7"));
    box("Edit3")->setText(QStringLiteral("7"));
    box("Edit4")->setText(QStringLiteral("7"));
    ASSERT_NO_FATAL_FAILURE(applyAndServe(DataSet::PositionVelocity));
    // No message box has been answered since the start, so the equal limits were accepted without
    // a warning.
    EXPECT_TRUE(answers.seen().isEmpty());
    EXPECT_TRUE(link()->positionPlot().positionManualRange);
    int32_t minimum = 0;
    int32_t maximum = 0;
    float minimumVelocity = 1.0f;
    float maximumVelocity = 1.0f;
    link()->GetPositionRanges(minimum, maximum, minimumVelocity, maximumVelocity);
    EXPECT_EQ(minimum, maximum);
    // Both variables start at 0, so this also proves that the call filled them in. The equality
    // alone would hold for untouched values too.
    EXPECT_LT(minimum, 0);
    EXPECT_NEAR(minimum, -5.0 * countsPerUnit(), countsPerUnit());
    EXPECT_EQ(minimumVelocity, maximumVelocity);
    // Velocities are floats and are not rounded to whole counts, so the tolerance is a thousandth
    // of a unit here, where the position above is allowed a whole one.
    EXPECT_NEAR(static_cast<double>(minimumVelocity), 7.0 * countsPerUnit(), 1e-3 * countsPerUnit());

    // The scales show the fixed ends while the plot keeps running.
    const FormComponents& c = form().components();
    // The first five labels belong to the position scale and the last five to the velocity scale.
    // With equal limits the first and last label of each scale show the same number.
    ASSERT_TRUE(runUntil([this, &c] { return std::abs(label(c.YValue[0]) + 5.0) < 0.01; }))
        << c.YValue[0]->text().toStdString();
    EXPECT_NEAR(label(c.YValue[4]), -5.0, 0.01);
    EXPECT_NEAR(label(c.YValue[5]), 7.0, 0.01);
    EXPECT_NEAR(label(c.YValue[9]), 7.0, 0.01);
    const double timeBefore = shownTime();
    // The time text has to advance by more than 0.3 seconds, which shows that the plot still draws
    // records with a range of no height.
    ASSERT_TRUE(runUntil([this, timeBefore] { return shownTime() > timeBefore + 0.3; }));
    EXPECT_TRUE(threadOf(DataSet::PositionVelocity));
}

// Entries the window refuses: the value, and the limit boxes when AutoScale is cleared.
struct Refusal {
    const char* value;
    const char* minimum = nullptr; // null: AutoScale stays ticked
    const char* maximum = nullptr;
    const char* minimumVelocity = nullptr;
    const char* maximumVelocity = nullptr;
};

// Pairs a display with its refused entries, all of which are tried in turn in one opened window.
struct RefusalCase {
    PlotCase plot;
    std::vector<Refusal> refusals;
};

// GoogleTest prints a parameter with this operator when a test fails; without it the message would
// show the raw bytes of the structure.
std::ostream& operator<<(std::ostream& out, const RefusalCase& refusalCase) {
    return out << refusalCase.plot.name;
}

class PlotSettingsRefusalTest : public PlotSettingsEffectTest,
                                public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PlotSettingsRefusalTest, RefusedEntriesWarnKeepTheWindowOpenAndChangeNothing) {
    const RefusalCase& refusalCase = GetParam();
    startMoving();
    ASSERT_NO_FATAL_FAILURE(switchTo(refusalCase.plot));
    // The settings are copied whole. The link's values are bound by reference and go on changing
    // with the program, so the numbers to compare with later are copied out one by one.
    const MainSettings before = state().settings;
    const SignalPlotValues& signal = link()->signalPlot();
    const PositionPlotValues& position = link()->positionPlot();
    const int pointsBefore = link()->LissajousPoints();
    const int signalPointsBefore = signal.signalPoints;
    const bool signalManualBefore = signal.signalManualRange;
    const float secondsBefore = position.positionSeconds;
    const bool positionManualBefore = position.positionManualRange;

    // Opened once for the whole list, so each entry is typed over the one refused before it. Boxes
    // that a refusal does not name keep the text they had.
    TPlotSettingsForm& window = openSettings();
    for (const Refusal& refusal : refusalCase.refusals) {
        // Adds the refused value to every failure message of this round, since all rounds share
        // the same lines.
        SCOPED_TRACE(refusal.value);
        box("displaybox")->setText(QString::fromLatin1(refusal.value));
        // The minimum alone decides whether AutoScale is cleared: an entry such as 99 by itself
        // leaves it ticked, while 200 with the limits 250 and -100 clears it and fills both boxes.
        ASSERT_NO_FATAL_FAILURE(setAutoScale(refusal.minimum == nullptr));
        if (refusal.minimum != nullptr) {
            box("Edit1")->setText(QString::fromLatin1(refusal.minimum));
            box("Edit2")->setText(QString::fromLatin1(refusal.maximum));
        }
        if (refusal.minimumVelocity != nullptr) {
            box("Edit3")->setText(QString::fromLatin1(refusal.minimumVelocity));
            box("Edit4")->setText(QString::fromLatin1(refusal.maximumVelocity));
        }
        const auto seenBefore = answers.seen().size();
        // The answer is queued before Apply is pressed, because the message box may open inside
        // the click and would otherwise find no answer waiting.
        answers.answer(QStringLiteral("OK"));
        pressApply();
        ASSERT_TRUE(runUntil([this, seenBefore] { return answers.seen().size() > seenBefore; }));
        EXPECT_EQ(answers.seen().last().text, kInvalidNumber);
        EXPECT_TRUE(window.isVisible()) << "the window stays open for correction";
        EXPECT_EQ(controller().dispatcher().pending(), ReadWriteRequest::None);
    }
    window.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click(); // Cancel
    EXPECT_FALSE(window.isVisible());

    // Gives a request that is made late, or a change that reaches the link after Cancel, time to
    // show up in the checks below.
    runFor(std::chrono::milliseconds(300));
    EXPECT_EQ(controller().dispatcher().pending(), ReadWriteRequest::None);
    EXPECT_EQ(state().settings.lissplot, before.lissplot);
    EXPECT_EQ(state().settings.signalplot, before.signalplot);
    EXPECT_FLOAT_EQ(state().settings.positionplot, before.positionplot);
    EXPECT_EQ(link()->LissajousPoints(), pointsBefore);
    EXPECT_EQ(signal.signalPoints, signalPointsBefore);
    EXPECT_EQ(signal.signalManualRange, signalManualBefore);
    EXPECT_FLOAT_EQ(position.positionSeconds, secondsBefore);
    EXPECT_EQ(position.positionManualRange, positionManualBefore);
    EXPECT_EQ(title(), kLiveTitle);
    EXPECT_TRUE(threadOf(refusalCase.plot.data)) << "the plot kept running";
}

// Most entries break one rule at a time. The signal strength value 200 is accepted in the test
// above, so with 250 and -100 the reversed limits are the reason for the refusal, and with x and
// 10 the text that is no number. In the last position entry -10 to 10 is in order and only the
// velocities 5 to -5 are reversed. Equal limits are missing here because the window accepts them.
INSTANTIATE_TEST_SUITE_P(
    Displays, PlotSettingsRefusalTest,
    ::testing::Values(RefusalCase{kEncoderSignal, {{"4"}, {"1001"}, {"abc"}, {""}, {"-5"}}},
                      RefusalCase{kSignalStrength,
                                  {{"99"}, {"10001"}, {"200", "250", "-100"}, {"200", "x", "10"}}},
                      RefusalCase{kEncoderPosition,
                                  {{"0.5"}, {"65.5"}, {"8", "10", "-10"}, {"8", "-10", "10", "5", "-5"}}}),
    [](const ::testing::TestParamInfo<RefusalCase>& param) { return std::string(param.param.plot.name); });

} // namespace
} // namespace orvex::test
