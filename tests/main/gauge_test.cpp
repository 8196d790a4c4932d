// The gauge geometry in each layout size, checked against the status evaluation that drives it.
#include "eval/status/signal_gauge.h"
#include "eval/status/status_evaluator.h"
#include "main/form_components.h"
#include "main/main_form.h"
#include "qt_environment.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace orvex::main;
using namespace orvex::status;

namespace orvex {
namespace {

// The bar size is the same on the small and medium screens and 1.5 times as large on the large
// one: 38 x 300 becomes 57 x 450.
struct GaugeCase {
    QSize screen;
    QSize bar;
};

class GaugeTest : public testing::TestWithParam<GaugeCase> {};

TEST_P(GaugeTest, HeightAndOffsetComeFromTheBar) {
    TMainForm form(test::screen(GetParam().screen));
    const QLabel* bar = form.components().SignalBar;
    EXPECT_EQ(bar->size(), GetParam().bar);
    EXPECT_EQ(form.gaugeHeight(), static_cast<double>(GetParam().bar.height()));
    // 19 is half the pointer's height of 38, which does not grow with the bar. The offset is thus
    // the pointer's top edge when its middle stands at the top of the bar.
    EXPECT_EQ(form.gaugeOffset(), bar->y() - 19);
    EXPECT_EQ(form.components().StrengthPointer->height(), 38);
}

TEST_P(GaugeTest, PointerMiddleMarksTheLevelOnTheBar) {
    TMainForm form(test::screen(GetParam().screen));
    const QRect bar = form.components().SignalBar->geometry();
    // pointerTop gives the pointer's upper edge, so 19 is added to reach its middle, the part that
    // marks the level.
    const auto middleAt = [&form](float gaugeLevel) {
        return pointerTop(gaugeLevel, form.gaugeHeight(), form.gaugeOffset()) + 19;
    };
    EXPECT_EQ(middleAt(0.0f), bar.y() + bar.height()); // the bottom edge
    EXPECT_EQ(middleAt(512.0f), bar.y());              // the top edge
    // Levels above 512 stop at the top edge.
    EXPECT_EQ(middleAt(900.0f), bar.y());
    EXPECT_EQ(middleAt(256.0f), bar.y() + bar.height() / 2);
    // Before the first sample the pointer rests at level 0.
    EXPECT_EQ(form.components().StrengthPointer->y() + 19, bar.y() + bar.height());
}

TEST_P(GaugeTest, BandsStandBesideTheBarAndCoverTheirZones) {
    TMainForm form(test::screen(GetParam().screen));
    const FormComponents& c = form.components();
    const QRect bar = c.SignalBar->geometry();
    const double height = form.gaugeHeight();
    // Level 0 is the bottom edge and 512 the top. On a 300 pixel bar, level 230 lies 230 * 300 /
    // 512, or about 134.8, pixels above the bottom.
    const auto levelY = [&](int level) { return bar.y() + bar.height() - level * height / 512.0; };
    struct Zone {
        const QLabel* left;
        const QLabel* right;
        int from;
        int to;
    };
    // Neighbouring zones share their limits, 123, 154 and 230, so the bands cover the bar without
    // a gap.
    const Zone zones[] = {{c.greenleft, c.greenright, 230, 512},
                          {c.darkgreenleft, c.darkgreenright, 154, 230},
                          {c.yellowleft, c.yellowright, 123, 154},
                          {c.redleft, c.redright, 0, 123}};
    for (const Zone& zone : zones) {
        SCOPED_TRACE(zone.left->objectName().toStdString());
        EXPECT_LT(zone.left->geometry().right(), bar.left());
        EXPECT_GT(zone.right->geometry().left(), bar.right());
        EXPECT_EQ(zone.left->geometry().top(), zone.right->geometry().top());
        EXPECT_EQ(zone.left->height(), zone.right->height());
        EXPECT_NEAR(zone.left->geometry().top(), levelY(zone.to), 1.0);
        // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the lower
        // edge. The tolerance of one pixel allows for rounding to whole rows.
        EXPECT_NEAR(zone.left->geometry().bottom() + 1, levelY(zone.from), 1.0);
        EXPECT_TRUE(zone.left->isHidden()); // lit only by a sample
    }
    EXPECT_GT(c.StrengthPointer->x(), c.greenright->geometry().right());
}

TEST_P(GaugeTest, EvaluatedLevelsMoveThePointerAndLightOneBand) {
    TMainForm form(test::screen(GetParam().screen));
    // A fixed clock and the C locale keep the result independent of the machine.
    StatusEvaluator evaluator([] { return QDateTime(QDate(2004, 3, 5), QTime(14, 2, 33)); }, QLocale::c());
    StatusInputs inputs;
    inputs.interpolationScale = 1.0f;
    inputs.unitsPerCount = 1.0f;
    // The evaluator works out the pointer position in the form's own pixels, so it needs this
    // form's bar height and offset.
    inputs.gaugeHeight = form.gaugeHeight();
    inputs.gaugeOffset = form.gaugeOffset();
    evaluator.setInputs(inputs);
    const QRect bar = form.components().SignalBar->geometry();

    form.applyStatusUpdate(evaluator.EvaluateStatus(0, 0.0f, 0, 0.0f, false, true));
    EXPECT_EQ(form.components().StrengthPointer->y() + 19, bar.y() + bar.height());
    // Level 0 still belongs to the red zone, so a sample without signal lights red, whereas before
    // any sample no band is lit.
    EXPECT_FALSE(form.components().redleft->isHidden());
    EXPECT_TRUE(form.components().greenleft->isHidden());

    // 390 lies between 230 and 512, so green lights up, and the red band from the previous sample
    // must go out.
    form.applyStatusUpdate(evaluator.EvaluateStatus(0, 300.0f, 0, 0.1f, false, true)); // 390: optimal
    EXPECT_FALSE(form.components().greenleft->isHidden());
    EXPECT_FALSE(form.components().greenright->isHidden());
    EXPECT_TRUE(form.components().redleft->isHidden());

    // 585 is past 512: the pointer stops at the top and no band stays lit, not even the green one
    // next to it.
    form.applyStatusUpdate(evaluator.EvaluateStatus(0, 450.0f, 0, 0.2f, false, true)); // 585: over signal
    EXPECT_EQ(form.components().StrengthPointer->y() + 19, bar.y());
    for (const QLabel* band : form.components().bandImages()) {
        EXPECT_TRUE(band->isHidden());
    }
}

INSTANTIATE_TEST_SUITE_P(LayoutSizes, GaugeTest,
                         testing::Values(GaugeCase{test::kSmallScreen, {38, 300}},
                                         GaugeCase{test::kMediumScreen, {38, 300}},
                                         GaugeCase{test::kLargeScreen, {57, 450}}));

} // namespace
} // namespace orvex
