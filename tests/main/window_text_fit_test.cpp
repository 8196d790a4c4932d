// Every caption of every window fits its control: the main window in each layout size and display
// (the speed buttons also in the font they take under the mouse), and each secondary window in each
// state whose texts differ. The same program runs again with QT_SCALE_FACTOR=2.
#include "eval/plot/scale_texts.h"
#include "main/form_components.h"
#include "main/main_form.h"
#include "secondary_windows.h"
#include "text_fit.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <utility>

using namespace orvex::main;
using namespace orvex::plot;
using namespace orvex::status;

namespace orvex {
namespace {

struct LayoutCase {
    QSize screen;
    double dpi;
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.screen.width() << " x " << c.screen.height() << " at " << c.dpi << " dpi";
}

std::string joined(const QStringList& lines) {
    return lines.join(QLatin1Char('\n')).toStdString();
}

// The measure itself: each kind of control, a few pixels too narrow for its text, is found; at its
// natural size, none is.
TEST(TextFitMeasure, FindsEachKindOfControlTooNarrowForItsText) {
    QWidget window;
    window.setObjectName(QStringLiteral("Probe"));
    const QString text = QStringLiteral("Configure Custom Grating");
    auto* label = new QLabel(text, &window);
    auto* push = new QPushButton(text, &window);
    auto* radio = new QRadioButton(text, &window);
    auto* check = new QCheckBox(text, &window);
    auto* group = new QGroupBox(text, &window);
    QList<QWidget*> controls{label, push, radio, check, group};
    int y = 0;
    for (QWidget* control : controls) {
        control->setObjectName(QString::fromLatin1(control->metaObject()->className()));
        const QSize natural = control->sizeHint().expandedTo(control->minimumSizeHint());
        control->setGeometry(0, y, natural.width(), natural.height() + 20);
        y += control->height();
    }
    window.resize(600, y);
    window.show();
    test::settle();
    EXPECT_TRUE(test::textMisfits(window).isEmpty()) << joined(test::textMisfits(window));
    for (QWidget* control : controls) {
        control->resize(control->width() - 4, control->height());
    }
    // A group box's title stands in from its left edge: as wide as the title's text it is too narrow.
    group->resize(QFontMetrics(group->font()).horizontalAdvance(text), group->height());
    const QStringList misfits = test::textMisfits(window);
    for (QWidget* control : controls) {
        EXPECT_TRUE(
            misfits.join(QLatin1Char('\n')).contains(QStringLiteral("Probe/") + control->objectName()))
            << control->objectName().toStdString() << " not found in\n"
            << joined(misfits);
    }
}

class MainWindowTextFit : public testing::TestWithParam<LayoutCase> {};

TEST_P(MainWindowTextFit, EveryCaptionFitsInEveryDisplay) {
    TMainForm form(ScreenInfo{GetParam().screen, GetParam().dpi});
    form.show();
    test::settle();
    const QFont highlight = form.components().BitBtn2->font();
    // The longest texts the readouts show beside the captions.
    form.setUnitsText(QStringLiteral("microinches"));
    form.setResolutionText(QStringLiteral(" 0.03600000 microrads"));
    form.showInterpolationAndFrequency(QStringLiteral(" 4096"), QStringLiteral(" 4.167 MHz"));
    StatusUpdate update;
    update.positionText = QStringLiteral("-1073741823.123");
    update.timeText = QStringLiteral("99999.9");
    update.indexText = QStringLiteral(" not at index");
    form.applyStatusUpdate(update);

    const auto expectFits = [&form, &highlight](const char* display) {
        SCOPED_TRACE(display);
        test::settle(); // the layouts of the items shown
        const QStringList misfits = test::textMisfits(form, highlight);
        EXPECT_TRUE(misfits.isEmpty()) << joined(misfits);
    };
    form.ShowStatusAndSetupDisplay(false);
    expectFits("Status and Setup");
    for (const int type : {0, 1, 2}) {
        form.ShowEncoderSignalDisplay(type, false);
        expectFits(("Encoder Signal, type " + std::to_string(type)).c_str());
    }
    form.ShowSignalStrengthDisplay(QStringLiteral("microinches"), false);
    expectFits("Signal Strength");
    for (const int type : {0, 1, 2}) {
        form.ShowEncoderPositionDisplay(type, QStringLiteral("microinches"), true, false);
        expectFits(("Encoder Position, type " + std::to_string(type)).c_str());
    }
    form.ShowEncoderPositionDisplay(2, QStringLiteral("microinches"), false, true);
    expectFits("Encoder Position, demo mode");
}

// The value labels of the graphs with the longest texts the graphs write into them: positions
// over the whole 30-bit range and velocities far beyond any real scale, in counts and in units
// much larger and much smaller than a count.
TEST_P(MainWindowTextFit, GraphValueLabelsFitTheLongestValues) {
    TMainForm form(ScreenInfo{GetParam().screen, GetParam().dpi});
    form.show();
    FormComponents& c = form.components();
    const auto put = [](auto& labels, std::size_t first, const ScaleTexts& texts) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            labels[first + i]->setText(texts[i]);
        }
    };
    constexpr int32_t kLowest = -(1 << 29);
    constexpr int32_t kHighest = (1 << 29) - 1;
    for (const float unitsPerCount : {1.0f, 5000.0f, 0.0787402f, 0.001f, 1e-6f}) {
        SCOPED_TRACE(unitsPerCount);
        const UnitScale units{1.0f, unitsPerCount};
        const auto expectFits = [&form](const char* display) {
            SCOPED_TRACE(display);
            test::settle();
            const QStringList misfits = test::textMisfits(form);
            EXPECT_TRUE(misfits.isEmpty()) << joined(misfits);
        };
        for (const auto& [low, high] : {std::pair{kLowest, kHighest}, std::pair{-123457, 98765}}) {
            form.ShowSignalStrengthDisplay(QStringLiteral("microinches"), false);
            put(c.XValue, 0, positionScaleTexts(static_cast<float>(low), static_cast<float>(high), units));
            expectFits("Signal Strength");
            form.ShowEncoderPositionDisplay(2, QStringLiteral("microinches"), true, false);
            put(c.YValue, 0, positionAxisTexts(low, high, units));
            put(c.YValue, 5, velocityAxisTexts(-4e7f, 4e7f, units));
            put(c.XValue, 0, timeScaleTexts(123456.7f, 123464.7f));
            expectFits("Encoder Position");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, MainWindowTextFit,
                         testing::Values(LayoutCase{{800, 600}, 96}, LayoutCase{{1024, 768}, 96},
                                         LayoutCase{{1280, 800}, 96}, LayoutCase{{1280, 1024}, 96},
                                         LayoutCase{{800, 600}, 120}, LayoutCase{{1024, 768}, 120},
                                         LayoutCase{{1920, 1080}, 120}));

TEST(SecondaryWindowTextFit, EveryCaptionFitsInEveryWindow) {
    test::SecondaryWindows windows;
    for (const test::WindowState& state : windows.states()) {
        SCOPED_TRACE(state.name.toStdString());
        QWidget& window = state.open();
        const QStringList misfits = test::textMisfits(window);
        EXPECT_TRUE(misfits.isEmpty()) << joined(misfits);
    }
}

} // namespace
} // namespace orvex
