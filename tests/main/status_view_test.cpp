/*
 * Checks how the main window shows measured values: texts, alarm lamps, the index field and the
 * signal strength gauge. Each test fills a StatusUpdate or calls one of the form's setters, then
 * reads the widgets back. Much of it concerns what must not change: an update without index or
 * gauge data, or a missing frequency, leaves the earlier content in place. The form is never
 * shown, so visibility is judged by the hidden flag of each widget.
 */
#include "main/form_components.h"
#include "main/main_form.h"
#include "qt_environment.h"
#include "widgets/lamp_shape.h"
#include "widgets/value_box.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace orvex::main;
using namespace orvex::status;
using namespace orvex::widgets;

namespace orvex {
namespace {

class StatusViewTest : public testing::Test {
protected:
    TMainForm form{test::screen(test::kMediumScreen)};
    FormComponents& c = form.components();

    // A minimal update with only the two texts. Index and gauge stay unset, which the form takes
    // as no change, so a test adds just the parts it is about.
    static StatusUpdate update() {
        StatusUpdate u;
        u.positionText = QStringLiteral("1,234.500");
        u.timeText = QStringLiteral("12.3");
        return u;
    }
    // Uses isHidden() because isVisible() is false for every child of a window that has not been
    // shown. The names come in the order of bandImages(), and the expected lists rely on that
    // order: left before right.
    std::vector<QString> shownBands() const {
        std::vector<QString> names;
        for (const QLabel* band : c.bandImages()) {
            if (!band->isHidden()) {
                names.push_back(band->objectName());
            }
        }
        return names;
    }
};

TEST_F(StatusViewTest, TextsAndLampsFollowTheUpdate) {
    StatusUpdate u = update();
    u.lamps.red = true;
    // Two alarms at once, to show that the lamps are independent; yellow stays grey beside them.
    u.lamps.overSignal = true;
    u.indexText = QStringLiteral(" at index");
    u.indexLamp = IndexLamp::LimeGreen;
    form.applyStatusUpdate(u);
    EXPECT_EQ(c.EncoderPositionText->text(), QStringLiteral("1,234.500"));
    EXPECT_EQ(c.TimeText2->text(), QStringLiteral("12.3"));
    EXPECT_EQ(c.RedShape->colour(), QColor(255, 0, 0));
    EXPECT_EQ(c.OverSignalShape->colour(), QColor(255, 0, 0));
    EXPECT_EQ(c.YellowShape->colour(), QColor(128, 128, 128));
    EXPECT_EQ(c.IndexBox->text(), QStringLiteral(" at index"));
    EXPECT_EQ(c.IndexShape->colour(), QColor(0, 255, 0));

    u = update();
    u.lamps.yellow = true;
    form.applyStatusUpdate(u); // no index change: text and lamp stay
    EXPECT_EQ(c.YellowShape->colour(), QColor(255, 255, 0));
    EXPECT_EQ(c.IndexBox->text(), QStringLiteral(" at index"));
    EXPECT_EQ(c.IndexShape->colour(), QColor(0, 255, 0));

    // Resets lamps that the updates above had lit, and each must return to the same grey as an
    // unlit lamp.
    form.ResetAlarmLamps();
    for (const LampShape* lamp : {c.RedShape, c.YellowShape, c.OverSignalShape}) {
        EXPECT_EQ(lamp->colour(), QColor(128, 128, 128));
    }
}

// Runs on one form without a reset, so each reading also has to hide the bands of the one before.
TEST_F(StatusViewTest, OneBandAtATimeAndThePointerMoves) {
    const std::pair<GaugeBand, std::vector<QString>> cases[] = {
        {GaugeBand::Green, {"greenleft", "greenright"}},
        {GaugeBand::DarkGreen, {"darkgreenleft", "darkgreenright"}},
        {GaugeBand::Yellow, {"yellowleft", "yellowright"}},
        {GaugeBand::Red, {"redleft", "redright"}},
        {GaugeBand::None, {}},
    };
    int top = 150;
    for (const auto& [band, expected] : cases) {
        StatusUpdate u = update();
        u.gauge = GaugeReading{band, top};
        form.applyStatusUpdate(u);
        EXPECT_EQ(shownBands(), expected);
        EXPECT_EQ(c.StrengthPointer->y(), top);
        // A new height each round, from 150 to 230, so a pointer left at its old place fails. In
        // the last round no band is shown, yet the pointer still moves to 230.
        top += 20;
    }
}

TEST_F(StatusViewTest, InvalidLevelLeavesTheGaugeAlone) {
    StatusUpdate u = update();
    u.gauge = GaugeReading{GaugeBand::Yellow, 222};
    form.applyStatusUpdate(u);
    // Read after the first update, so the comparison below covers both coordinates: the update
    // without a reading may move the pointer neither sideways nor up or down.
    const int pointerX = c.StrengthPointer->x();
    form.applyStatusUpdate(update());
    EXPECT_EQ(shownBands(), (std::vector<QString>{"yellowleft", "yellowright"}));
    EXPECT_EQ(c.StrengthPointer->pos(), QPoint(pointerX, 222));
}

TEST_F(StatusViewTest, InterpolationFrequencyAndUnits) {
    form.showInterpolationAndFrequency(QStringLiteral("1024"), QStringLiteral(" 3.6 MHz"));
    EXPECT_EQ(c.InterpolationBox->text(), QStringLiteral("1024"));
    EXPECT_EQ(c.FrequencyBox->text(), QStringLiteral(" 3.6 MHz"));
    // Without a frequency only the interpolation changes, and the box keeps the earlier text with
    // its leading space.
    form.showInterpolationAndFrequency(QStringLiteral("4096"), std::nullopt);
    EXPECT_EQ(c.InterpolationBox->text(), QStringLiteral("4096"));
    EXPECT_EQ(c.FrequencyBox->text(), QStringLiteral(" 3.6 MHz"));
    form.setUnitsText(QStringLiteral("microns"));
    form.setResolutionText(QStringLiteral(" 5000.00 nanometers"));
    // Writes to the same label as the timeText of a status update, so whichever comes last is what
    // is shown.
    form.showElapsedTime(QStringLiteral("7.5"));
    EXPECT_EQ(c.UnitsBox->text(), QStringLiteral("microns"));
    EXPECT_EQ(c.ResolutionBox->text(), QStringLiteral(" 5000.00 nanometers"));
    EXPECT_EQ(c.TimeText2->text(), QStringLiteral("7.5"));
}

} // namespace
} // namespace orvex
