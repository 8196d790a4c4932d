// In every layout size and display, the shown components fit the window and do not overlap.
#include "main/form_components.h"
#include "main/form_geometry.h"
#include "main/main_form.h"
#include "qt_environment.h"

#include <QLabel>
#include <QMenuBar>
#include <gtest/gtest.h>

using namespace orvex::main;
using namespace orvex::status;

namespace orvex {
namespace {

// The dpi varies apart from the size, since larger text needs more room on the same screen.
struct LayoutCase {
    QSize screen;
    double dpi;
};

class FormLayoutTest : public testing::TestWithParam<LayoutCase> {
protected:
    // Call it after switching the display: it looks only at components not hidden at that moment.
    // The display name goes into the trace, because one test calls this several times.
    void expectTidy(TMainForm& form, const char* display) {
        SCOPED_TRACE(display);
        const QWidget* canvas = form.centralWidget();
        // The window is never shown here, so the canvas's minimum size is the room to check
        // against, not its current size.
        const QSize room = canvas->minimumSize();
        QList<QWidget*> shown;
        for (QWidget* widget : form.components().all()) {
            if (!widget->isHidden()) {
                shown << widget;
                const QRect r = widget->geometry();
                EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(r))
                    << widget->objectName().toStdString() << " lies outside the window";
            }
        }
        // Starting j at i + 1 compares each pair once and never a widget with itself. Rectangles
        // that merely touch pass: one ending at column 9 and one starting at column 10 share no
        // pixel.
        for (qsizetype i = 0; i < shown.size(); ++i) {
            for (qsizetype j = i + 1; j < shown.size(); ++j) {
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << shown[i]->objectName().toStdString() << " overlaps "
                    << shown[j]->objectName().toStdString();
            }
        }
        // The frames enclose their groups and stay clear of each other.
        const FormFrames& frames = form.frames();
        EXPECT_FALSE(frames.status.intersects(frames.alarms));
        EXPECT_FALSE(frames.position.intersects(frames.status));
        EXPECT_FALSE(frames.acquisition.intersects(frames.position));
    }
};

TEST_P(FormLayoutTest, EveryDisplayIsTidy) {
    TMainForm form(ScreenInfo{GetParam().screen, GetParam().dpi});
    // The window with its menu must fit the screen (less room for a title bar and a task bar).
    EXPECT_LE(form.centralWidget()->minimumSize().height() + form.menuBar()->sizeHint().height(),
              GetParam().screen.height() - 50);
    // The limit is fixed, not taken from the screen: even the 1920 x 1080 case may not need more
    // than 1280 pixels.
    EXPECT_LE(form.centralWidget()->minimumSize().width(), 1280);

    form.ShowStatusAndSetupDisplay(false);
    expectTidy(form, "status");
    // A long negative position, the green band lit and the pointer at the top of its travel, where
    // its top edge equals gaugeOffset().
    StatusUpdate lit;
    lit.positionText = QStringLiteral("-1,073,741,823.12345");
    lit.gauge = GaugeReading{GaugeBand::Green, form.gaugeOffset()};
    form.applyStatusUpdate(lit);
    expectTidy(form, "status with a band lit");
    form.ShowEncoderSignalDisplay(2, false);
    expectTidy(form, "encoder signal");
    form.ShowSignalStrengthDisplay(QStringLiteral("microinches"), false);
    expectTidy(form, "signal strength");
    // Type 2 shows both scales and both axis titles, and the long unit name lengthens those
    // titles.
    form.ShowEncoderPositionDisplay(2, QStringLiteral("microinches"), false, false);
    expectTidy(form, "encoder position");
}

INSTANTIATE_TEST_SUITE_P(Screens, FormLayoutTest,
                         testing::Values(LayoutCase{test::kSmallScreen, 96}, LayoutCase{{1024, 600}, 96},
                                         LayoutCase{test::kSmallScreen, 120},
                                         LayoutCase{test::kMediumScreen, 96}, LayoutCase{{1366, 768}, 96},
                                         LayoutCase{test::kMediumScreen, 120},
                                         LayoutCase{test::kLargeScreen, 96}, LayoutCase{{1920, 1080}, 120}));

} // namespace
} // namespace orvex
