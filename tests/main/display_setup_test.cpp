/*
 * Builds a main form and checks what each display call leaves on screen: which components are
 * shown, their captions, scale labels, colours and the plot size. The form reuses one set of
 * widgets for its displays, so the tests look as much for what must be hidden as for what must
 * appear. Components are found by object name through the form's FormComponents, with name tables
 * for the groups that appear and vanish together. Only the click test shows the window; the others
 * read widget state directly.
 */
#include "dialogs/radio_group.h"
#include "main/form_components.h"
#include "main/graph_paint_box.h"
#include "main/main_form.h"
#include "qt_environment.h"
#include "widgets/speed_button.h"

#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvex::main;

namespace orvex {
namespace {

// These belong to the status display alone: all are expected there, and none on the encoder signal
// or signal strength plots.
const char* const kStatusComponents[] = {
    "PositionText",
    "EncoderPositionText",
    "UnitsBox",
    "ResetPositionButton",
    "SignalLevelText",
    "SignalBar",
    "StrengthPointer",
    "StatusText",
    "IndexText",
    "InterpolationText",
    "ResolutionText",
    "FrequencyText",
    "IndexBox",
    "InterpolationBox",
    "ResolutionBox",
    "FrequencyBox",
    "IndexShape",
    "AlarmsText",
    "YellowAlarmText",
    "RedAlarmText",
    "OverSignalText",
    "YellowShape",
    "RedShape",
    "OverSignalShape",
    "ResetAlarmsButton",
    "AlarmHistoryButton",
    "DataPlotsText",
    "EncoderSignalButton",
    "SignalStrengthButton",
    "PositionButton",
};
// Expected hidden on the status display as well as on the encoder signal plot, hence a table apart
// from kStatusComponents.
const char* const kQualityWords[] = {"OptimalText", "GoodText", "MarginalText", "PoorText"};
const char* const kPlotFrame[] = {"GraphBox",    "LeftPanel",    "TopPanel",           "RightPanel",
                                  "BottomPanel", "PlotNameText", "PlotDescriptionText"};
// The order matters to texts(), which compares labels by position: YValue1 carries the 100% or
// 1.00 end of the left scale. On the signal strength and position plots YValue5 carries the zero
// end.
const char* const kLeftValues[] = {"YValue1", "YValue2", "YValue3", "YValue4", "YValue5"};
const char* const kRightValues[] = {"YValue6", "YValue7", "YValue8", "YValue9", "YValue10"};
const char* const kBottomValues[] = {"XValue1", "XValue2", "XValue3", "XValue4", "XValue5"};

// GoogleTest builds a new fixture for each test, so no display state carries over from one test to
// the next. The reference c is bound from form and must stay declared after it.
class DisplaySetupTest : public testing::Test {
protected:
    TMainForm form{test::screen(test::kMediumScreen)};
    FormComponents& c = form.components();

    // Asks isHidden() because isVisible() is false for every child while the window itself has not
    // been shown.
    bool shown(const char* name) const { return !c.byName(QString::fromLatin1(name))->isHidden(); }
    // The array size is deduced, so tables of different lengths share this check. The name is
    // added to the failure text, since the expression alone would not tell which component was
    // wrong.
    template <std::size_t N>
    void expectShown(const char* const (&names)[N], bool visible) const {
        for (const char* name : names) {
            EXPECT_EQ(shown(name), visible) << name;
        }
    }
    // Use it only for names of QLabel components: for another type qobject_cast gives null and the
    // call on it would crash.
    QString text(const char* name) const {
        return qobject_cast<QLabel*>(c.byName(QString::fromLatin1(name)))->text();
    }
    // Takes five-name tables only; one of another length does not compile. The result keeps the
    // table's order, so it can be compared with a literal list.
    QStringList texts(const char* const (&names)[5]) const {
        QStringList result;
        for (const char* name : names) {
            result << text(name);
        }
        return result;
    }
    // WindowText is the palette role a QLabel draws its text with.
    QColor colour(const char* name) const {
        return c.byName(QString::fromLatin1(name))->palette().color(QPalette::WindowText);
    }
    // The left panel keeps the same buttons on the displays and changes their captions:
    // CenterIndexButton reads "Center Index" on the status display and "Save Data" on the plots. A
    // click handler therefore has to know which display is up.
    void expectLeftPanel(const char* heading, const char* center, const char* interpolation,
                         const char* frequency) {
        EXPECT_EQ(c.SetupText->text(), QString::fromLatin1(heading));
        EXPECT_EQ(c.CenterIndexButton->text(), QString::fromLatin1(center));
        EXPECT_EQ(c.SetInterpolationButton->text(), QString::fromLatin1(interpolation));
        EXPECT_EQ(c.SetFrequencyButton->text(), QString::fromLatin1(frequency));
    }
};

TEST_F(DisplaySetupTest, StatusAndSetupShowsItsControlsAndNoPlot) {
    // Goes through the fullest plot first, with both scales and the axis titles shown, so the
    // status display has to hide them itself. On a fresh form the checks might pass just because
    // nothing had been shown yet.
    form.ShowEncoderPositionDisplay(2, QStringLiteral("mm"), false, false);
    form.ShowStatusAndSetupDisplay(false);
    expectLeftPanel("Setup", "Center Index", "Set Interpolation", "Set Frequency");
    expectShown(kStatusComponents, true);
    expectShown(kQualityWords, false);
    expectShown(kPlotFrame, false);
    expectShown(kLeftValues, false);
    expectShown(kRightValues, false);
    expectShown(kBottomValues, false);
    EXPECT_FALSE(shown("PlotTypeGroup"));
    EXPECT_FALSE(shown("YAxisTextTop"));
    EXPECT_FALSE(shown("YAxisTextBottom"));
    EXPECT_FALSE(shown("XAxisText"));
}

TEST_F(DisplaySetupTest, EncoderSignalShowsTheSquarePlotWithPercentScales) {
    form.ShowEncoderSignalDisplay(1, false);
    expectLeftPanel("Options", "Save Data", "Plot Settings", "Back To Main");
    expectShown(kStatusComponents, false);
    expectShown(kQualityWords, false);
    expectShown(kPlotFrame, true);
    expectShown(kLeftValues, true);
    expectShown(kBottomValues, true);
    expectShown(kRightValues, false);
    EXPECT_TRUE(shown("PlotTypeGroup"));
    EXPECT_FALSE(shown("YAxisTextTop"));
    EXPECT_FALSE(shown("XAxisText"));
    // Band halves are part of the gauge, so none may stay lit beside a plot.
    for (const QLabel* band : c.bandImages()) {
        EXPECT_TRUE(band->isHidden());
    }
    // Zero sits in the middle and both ends read 100%, because sine and cosine swing to either
    // side of it. The same labels serve both axes.
    const QStringList percent{"100%", "50%", "0%", "50%", "100%"};
    EXPECT_EQ(texts(kLeftValues), percent);
    EXPECT_EQ(texts(kBottomValues), percent);
    EXPECT_EQ(colour("YValue1"), QColor(Qt::white));
    // The leading space is part of the caption.
    EXPECT_EQ(c.PlotNameText->text(), QStringLiteral(" Encoder Signal Graph"));
    EXPECT_EQ(c.PlotDescriptionText->text(), QStringLiteral("processed sin/cos in percent"));
    EXPECT_EQ(c.PlotTypeGroup->title(), QStringLiteral("Signals to Display"));
    EXPECT_EQ(c.PlotTypeGroup->items(), (QStringList{"pre-processed sin/cos", "processed sin/cos", "both"}));
    EXPECT_EQ(c.PlotTypeGroup->itemIndex(), 1);
    EXPECT_EQ(c.GraphBox->size(), QSize(400, 400));
}

// Changes the plot type three times after a single display setup, so showEncoderPlotType alone
// must update both the description and the selected radio button.
TEST_F(DisplaySetupTest, EncoderPlotDescriptionFollowsThePlotType) {
    const std::pair<int, const char*> cases[] = {
        {0, "pre-processed sin/cos in percent"},
        {1, "processed sin/cos in percent"},
        {2, "pre-processed and processed sin/cos in percent"},
    };
    form.ShowEncoderSignalDisplay(0, false);
    for (const auto& [type, description] : cases) {
        form.showEncoderPlotType(type);
        EXPECT_EQ(c.PlotDescriptionText->text(), QString::fromLatin1(description));
        EXPECT_EQ(c.PlotTypeGroup->itemIndex(), type);
    }
}

TEST_F(DisplaySetupTest, SignalStrengthShowsPercentAgainstPosition) {
    form.ShowSignalStrengthDisplay(QStringLiteral("mm"), false);
    expectLeftPanel("Options", "Save Data", "Plot Settings", "Back To Main");
    expectShown(kStatusComponents, false);
    expectShown(kPlotFrame, true);
    expectShown(kRightValues, false);
    EXPECT_FALSE(shown("PlotTypeGroup"));
    EXPECT_FALSE(shown("YAxisTextTop"));
    EXPECT_FALSE(shown("YAxisTextBottom"));
    EXPECT_TRUE(shown("XAxisText"));
    EXPECT_EQ(c.PlotNameText->text(), QStringLiteral(" Encoder Signal Strength Graph"));
    EXPECT_EQ(c.PlotDescriptionText->text(), QStringLiteral("encoder signal strength  vs.  position"));
    EXPECT_EQ(c.XAxisText->text(), QStringLiteral("Position in mm"));
    // This scale runs one way, from 100% down to 0% in quarters, unlike the encoder signal plot
    // with its zero in the middle.
    EXPECT_EQ(texts(kLeftValues), (QStringList{"100%", "75%", "50%", "25%", "0%"}));
    EXPECT_EQ(texts(kBottomValues), (QStringList{"1.00", "0.75", "0.50", "0.25", "0"}));
    EXPECT_EQ(c.GraphBox->size(), QSize(500, 400));
}

TEST_F(DisplaySetupTest, EncoderPositionShowsTwoColouredScales) {
    form.ShowEncoderPositionDisplay(2, QStringLiteral("mm"), false, false);
    expectShown(kPlotFrame, true);
    expectShown(kLeftValues, true);
    expectShown(kRightValues, true);
    EXPECT_TRUE(shown("PlotTypeGroup"));
    EXPECT_TRUE(shown("XAxisText"));
    EXPECT_EQ(c.PlotNameText->text(), QStringLiteral(" Encoder Position Graph"));
    EXPECT_EQ(c.PlotDescriptionText->text(), QStringLiteral("position and velocity  vs.  time"));
    EXPECT_EQ(c.YAxisTextTop->text(), QStringLiteral("Pos in mm"));
    EXPECT_EQ(c.YAxisTextBottom->text(), QStringLiteral("Vel in mm/sec"));
    EXPECT_EQ(c.XAxisText->text(), QStringLiteral("Time in seconds"));
    EXPECT_EQ(c.PlotTypeGroup->title(), QStringLiteral("Plots to Display"));
    EXPECT_EQ(c.PlotTypeGroup->items(), (QStringList{"position", "velocity", "both"}));
    EXPECT_EQ(c.PlotTypeGroup->itemIndex(), 2);
    const QStringList fractions{"1.00", "0.75", "0.50", "0.25", "0"};
    EXPECT_EQ(texts(kLeftValues), fractions);
    EXPECT_EQ(texts(kRightValues), fractions);
    // One label stands for each scale: YValue3 for the left one, position in green, and YValue8
    // for the right one, velocity in red.
    EXPECT_EQ(colour("YValue3"), QColor(0, 255, 0));
    EXPECT_EQ(colour("YValue8"), QColor(255, 0, 0));
    // XValue5 (left) to XValue1 (right).
    EXPECT_EQ(texts(kBottomValues), (QStringList{"1.0", "0.7", "0.5", "0.2", "0"}));
    EXPECT_EQ(c.GraphBox->size(), QSize(500, 400));
}

TEST_F(DisplaySetupTest, LivePositionDisplayKeepsItsTimeLabels) {
    form.ShowSignalStrengthDisplay(QStringLiteral("mm"), false);
    // Plants a label that the display setup would not produce itself. The next call passes true as
    // its third argument and must leave the label alone; with false, as in the test above, the
    // labels are reset to 1.0 down to 0.
    c.XValue[0]->setText(QStringLiteral("12.5"));
    form.ShowEncoderPositionDisplay(0, QStringLiteral("mm"), true, false);
    EXPECT_EQ(c.XValue[0]->text(), QStringLiteral("12.5"));
}

TEST_F(DisplaySetupTest, PositionPlotTypeShowsOnlyItsScales) {
    struct Case {
        int type;
        const char* description;
        bool position;
        bool velocity;
    };
    const Case cases[] = {
        {0, "position  vs.  time", true, false},
        {1, "velocity  vs.  time", false, true},
        {2, "position and velocity  vs.  time", true, true},
    };
    // One form goes through all three types, so each call must also undo the one before: type 1
    // has to hide the left scale that type 0 showed, and type 2 has to bring it back.
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.type);
        form.ShowEncoderPositionDisplay(expected.type, QStringLiteral("inches"), false, false);
        EXPECT_EQ(c.PlotDescriptionText->text(), QString::fromLatin1(expected.description));
        expectShown(kLeftValues, expected.position);
        expectShown(kRightValues, expected.velocity);
        EXPECT_EQ(shown("YAxisTextTop"), expected.position);
        EXPECT_EQ(shown("YAxisTextBottom"), expected.velocity);
        // The velocity title is compared only where it is shown; its unit is the position unit
        // with "/sec" added.
        if (expected.velocity) {
            EXPECT_EQ(c.YAxisTextBottom->text(), QStringLiteral("Vel in inches/sec"));
        }
    }
    // The loop ended with both scales visible, so this call must hide the left one and put the new
    // unit in the title without a full display setup.
    form.showPositionPlotType(1, QStringLiteral("deg"));
    expectShown(kLeftValues, false);
    EXPECT_EQ(c.YAxisTextBottom->text(), QStringLiteral("Vel in deg/sec"));
}

// Starts at item 2 and clicks item 0 twice. The first click changes the selection and the second
// does not, yet both must be reported; a signal tied to the selection changing would come only
// once.
TEST_F(DisplaySetupTest, PlotTypeClicksAreReportedEvenForTheSelectedItem) {
    form.ShowEncoderSignalDisplay(2, false);
    form.show();
    // The clicks need a window that is really on screen, laid out and ready for mouse events.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QSignalSpy clicks(&form, &TMainForm::plotTypeClicked);
    const auto items = c.PlotTypeGroup->findChildren<QRadioButton*>();
    // Guards the indexing below, which takes the first child found as item 0.
    ASSERT_EQ(items.size(), 3);
    // Eight pixels from the left edge at half height aims at the round indicator, whatever the
    // length of the caption.
    QTest::mouseClick(items[0], Qt::LeftButton, {}, QPoint(8, items[0]->height() / 2));
    QTest::mouseClick(items[0], Qt::LeftButton, {}, QPoint(8, items[0]->height() / 2));
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[0].at(0).toInt(), 0);
    EXPECT_EQ(clicks[1].at(0).toInt(), 0);
    EXPECT_EQ(c.PlotTypeGroup->itemIndex(), 0);
}

// For one screen both plots share a height and only the width differs: on the medium screen 400 x
// 400 for the encoder signal and 500 x 400 for the position.
TEST_F(DisplaySetupTest, PlotSizesFollowTheLayout) {
    struct Case {
        QSize screen;
        QSize encoder;
        QSize graph;
    };
    const Case cases[] = {{test::kSmallScreen, {320, 320}, {400, 320}},
                          {test::kMediumScreen, {400, 400}, {500, 400}},
                          {test::kLargeScreen, {500, 500}, {640, 500}}};
    for (const Case& expected : cases) {
        // The layout follows from the screen given to the constructor, so each case needs a form
        // of its own instead of the fixture's.
        TMainForm sized(test::screen(expected.screen));
        sized.ShowEncoderSignalDisplay(0, false);
        EXPECT_EQ(sized.graphBox().size(), expected.encoder);
        sized.ShowEncoderPositionDisplay(0, QStringLiteral("mm"), false, false);
        EXPECT_EQ(sized.graphBox().size(), expected.graph);
    }
}

} // namespace
} // namespace orvex
