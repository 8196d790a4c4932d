// The speed button under the mouse is highlighted; the background and the listed areas end it.
#include "main/form_components.h"
#include "main/graph_paint_box.h"
#include "main/main_form.h"
#include "qt_environment.h"
#include "widgets/speed_button.h"
#include "widgets/value_box.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvex::main;
using namespace orvex::widgets;

namespace orvex {
namespace {

// Shows a real form and moves the mouse over it, then reads the highlighting back from the fonts
// of the speed buttons.
class HighlightTest : public testing::Test {
protected:
    void SetUp() override {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // Uses two buttons as references: a font equal to BitBtn2's means highlighted, and one equal
    // to BitBtn1's means normal. A button with some third font fails the test.
    QStringList highlighted() const {
        QStringList names;
        for (const SpeedButton* button : c.speedButtons()) {
            if (button->font() == c.BitBtn2->font()) {
                names << button->objectName();
            } else {
                EXPECT_EQ(button->font(), c.BitBtn1->font()) << button->objectName().toStdString();
            }
        }
        return names;
    }

    // Without a position the mouse goes to the widget's centre. QPoint(0, 0) also counts as null,
    // so it cannot be used to reach the corner.
    static void moveOnto(QWidget* widget, QPoint at = {}) {
        QTest::mouseMove(widget, at.isNull() ? widget->rect().center() : at);
        // Lets the form handle the events of the move before a test looks at the fonts.
        QCoreApplication::processEvents();
    }

    TMainForm form{test::screen(test::kMediumScreen)};
    // Refers into form, so it must stay declared after it.
    FormComponents& c = form.components();
};

TEST_F(HighlightTest, OnlyTheButtonUnderTheMouse) {
    EXPECT_TRUE(highlighted().isEmpty());
    moveOnto(c.AcquireButton);
    EXPECT_EQ(highlighted(), QStringList{"AcquireButton"});
    moveOnto(c.StopButton);
    EXPECT_EQ(highlighted(), QStringList{"StopButton"});
    EXPECT_TRUE(c.BitBtn2->font().bold());
}

TEST_F(HighlightTest, BackgroundEndsTheHighlighting) {
    moveOnto(c.ResetAlarmsButton);
    ASSERT_EQ(highlighted(), QStringList{"ResetAlarmsButton"});
    QWidget* canvas = form.centralWidget();
    const QPoint bare(canvas->width() - 5, canvas->height() - 5);
    // If a child widget lay here, the mouse would enter that child and the test would say nothing
    // about the background.
    ASSERT_EQ(canvas->childAt(bare), nullptr);
    moveOnto(canvas, bare);
    EXPECT_TRUE(highlighted().isEmpty());
}

TEST_F(HighlightTest, ListedCaptionsEndTheHighlighting) {
    for (QWidget* area :
         std::initializer_list<QWidget*>{c.IndexText, c.UnitsBox, c.TimeText2, c.YellowAlarmText}) {
        SCOPED_TRACE(area->objectName().toStdString());
        // The area before has ended the highlighting, so it is started again for the next one.
        moveOnto(c.CenterIndexButton);
        ASSERT_EQ(highlighted(), QStringList{"CenterIndexButton"});
        moveOnto(area, QPoint(2, area->height() / 2));
        EXPECT_TRUE(highlighted().isEmpty());
    }
}

TEST_F(HighlightTest, GraphAreaEndsTheHighlighting) {
    form.ShowEncoderSignalDisplay(0, false);
    moveOnto(c.SetFrequencyButton);
    ASSERT_EQ(highlighted(), QStringList{"SetFrequencyButton"});
    moveOnto(c.GraphBox);
    EXPECT_TRUE(highlighted().isEmpty());
}

TEST_F(HighlightTest, ResetButtonFontsClearsIt) {
    moveOnto(c.PositionButton);
    ASSERT_EQ(highlighted(), QStringList{"PositionButton"});
    // The mouse still rests on the button, so the highlighting can only end through this call.
    form.ResetButtonFonts();
    EXPECT_TRUE(highlighted().isEmpty());
}

} // namespace
} // namespace orvex
