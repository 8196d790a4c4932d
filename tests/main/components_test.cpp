/*
 * Checks the main window as TMainForm builds it, mostly without showing it. A table of expected
 * components drives one pass over the widget tree: each row's widget is found by object name, its
 * class judged by hasKind, its identity compared with the form's own registry and its text read
 * through captionOf. Further tests cover pictures, colours, fonts, the choice of logo, activation
 * and closing. Each test makes its own form for a given screen size. A component added to the
 * registry needs a row here, because the totals must agree.
 */
#include "dialogs/radio_group.h"
#include "main/form_components.h"
#include "main/graph_paint_box.h"
#include "main/main_form.h"
#include "qt_environment.h"
#include "widgets/lamp_shape.h"
#include "widgets/speed_button.h"
#include "widgets/value_box.h"

#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvex::dialogs;
using namespace orvex::main;
using namespace orvex::widgets;

namespace orvex {
namespace {

// Groups components by the check they get, not strictly by class: Text and Picture share one class
// check and differ in whether the caption is compared.
enum class Kind { Text, Button, Box, Lamp, Picture, Panel, Paint, Radio, Hidden };

struct Component {
    const char* name;
    Kind kind;
    // Compared for Text, Button and Box only; the empty string in other rows is a filler.
    const char* caption; // initial text of texts, buttons and boxes
};

// Every component of the window description with its initial caption.
const Component kComponents[] = {
    {"DataAcquisitionText", Kind::Text, "Data Processing"},
    {"AcquireButton", Kind::Button, "Acquire"},
    {"StopButton", Kind::Button, "Stop"},
    {"ReviewButton", Kind::Button, "Back"},
    {"FastButton", Kind::Button, "View"},
    {"TimeText", Kind::Text, "Time"},
    {"TimeText2", Kind::Box, "0:0"},
    {"Logo", Kind::Picture, ""},
    {"Logo800", Kind::Picture, ""},
    {"LogoText1", Kind::Text, "Orvex"},
    {"LogoText2", Kind::Text, "TM"},
    {"LogoText3", Kind::Text, "Software"},
    {"LogoText4", Kind::Text, "for Z4700"},
    {"SetupText", Kind::Text, "Setup"},
    {"CenterIndexButton", Kind::Button, "Center Index"},
    {"SetFrequencyButton", Kind::Button, "Set Frequency"},
    {"SetInterpolationButton", Kind::Button, "Set Interpolation"},
    {"DataPlotsText", Kind::Text, "Data Plots"},
    {"EncoderSignalButton", Kind::Button, "Encoder Signal"},
    {"SignalStrengthButton", Kind::Button, "Signal Strength"},
    {"PositionButton", Kind::Button, "Encoder Position"},
    {"PlotTypeGroup", Kind::Radio, ""},
    {"PositionText", Kind::Text, "Encoder Position"},
    {"EncoderPositionText", Kind::Text, "0"},
    {"UnitsBox", Kind::Text, "Counts"},
    {"ResetPositionButton", Kind::Button, "Reset"},
    {"StatusText", Kind::Text, "Status"},
    {"IndexText", Kind::Text, "Index"},
    {"InterpolationText", Kind::Text, "Interpolation"},
    {"ResolutionText", Kind::Text, "Resolution"},
    {"FrequencyText", Kind::Text, "Frequency"},
    {"IndexBox", Kind::Box, ""},
    {"InterpolationBox", Kind::Box, ""},
    {"ResolutionBox", Kind::Box, ""},
    {"FrequencyBox", Kind::Box, ""},
    {"IndexShape", Kind::Lamp, ""},
    {"AlarmsText", Kind::Text, "Alarms"},
    {"YellowAlarmText", Kind::Text, "Yellow Alarm"},
    {"RedAlarmText", Kind::Text, "Red Alarm"},
    {"OverSignalText", Kind::Text, "Over Signal"},
    {"YellowShape", Kind::Lamp, ""},
    {"RedShape", Kind::Lamp, ""},
    {"OverSignalShape", Kind::Lamp, ""},
    {"ResetAlarmsButton", Kind::Button, "Reset"},
    {"AlarmHistoryButton", Kind::Button, "History"},
    {"SignalLevelText", Kind::Text, "Signal Level"},
    {"SignalBar", Kind::Picture, ""},
    {"greenleft", Kind::Picture, ""},
    {"greenright", Kind::Picture, ""},
    {"darkgreenleft", Kind::Picture, ""},
    {"darkgreenright", Kind::Picture, ""},
    {"yellowleft", Kind::Picture, ""},
    {"yellowright", Kind::Picture, ""},
    {"redleft", Kind::Picture, ""},
    {"redright", Kind::Picture, ""},
    {"StrengthPointer", Kind::Picture, ""},
    {"OptimalText", Kind::Text, "Optimal"},
    {"GoodText", Kind::Text, "Good"},
    {"MarginalText", Kind::Text, "Marginal"},
    {"PoorText", Kind::Text, "Poor"},
    {"GraphBox", Kind::Paint, ""},
    {"LeftPanel", Kind::Panel, ""},
    {"TopPanel", Kind::Panel, ""},
    {"RightPanel", Kind::Panel, ""},
    {"BottomPanel", Kind::Panel, ""},
    {"PlotNameText", Kind::Text, ""},
    {"PlotDescriptionText", Kind::Text, ""},
    {"YAxisTextTop", Kind::Text, ""},
    {"YAxisTextBottom", Kind::Text, ""},
    {"XAxisText", Kind::Text, ""},
    {"YValue1", Kind::Text, ""},
    {"YValue2", Kind::Text, ""},
    {"YValue3", Kind::Text, ""},
    {"YValue4", Kind::Text, ""},
    {"YValue5", Kind::Text, ""},
    {"YValue6", Kind::Text, ""},
    {"YValue7", Kind::Text, ""},
    {"YValue8", Kind::Text, ""},
    {"YValue9", Kind::Text, ""},
    {"YValue10", Kind::Text, ""},
    {"XValue1", Kind::Text, ""},
    {"XValue2", Kind::Text, ""},
    {"XValue3", Kind::Text, ""},
    {"XValue4", Kind::Text, ""},
    {"XValue5", Kind::Text, ""},
    {"BitBtn1", Kind::Hidden, ""},
    {"BitBtn2", Kind::Hidden, ""},
};

// Judges the class with qobject_cast, which yields null for a widget of another class, so a wrong
// class gives false and not a crash.
bool hasKind(QWidget* widget, Kind kind) {
    switch (kind) {
    case Kind::Text:
    case Kind::Picture:
        // The second test keeps a Box from passing as a Text: a ValueBox found where a plain label
        // is expected fails the row.
        return qobject_cast<QLabel*>(widget) != nullptr && qobject_cast<ValueBox*>(widget) == nullptr;
    case Kind::Button:
        return qobject_cast<SpeedButton*>(widget) != nullptr;
    case Kind::Box:
        return qobject_cast<ValueBox*>(widget) != nullptr;
    case Kind::Lamp:
        return qobject_cast<LampShape*>(widget) != nullptr;
    case Kind::Panel:
        return qobject_cast<QFrame*>(widget) != nullptr;
    case Kind::Paint:
        return qobject_cast<GraphPaintBox*>(widget) != nullptr;
    case Kind::Radio:
        return qobject_cast<RadioGroup*>(widget) != nullptr;
    case Kind::Hidden:
        // Hidden also asks for isHidden, which is about the widget itself. isVisible would be
        // false for every child here, since the form is not shown while the table is checked.
        return qobject_cast<QPushButton*>(widget) != nullptr && widget->isHidden();
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new Kind lacks its case.
    return false;
}

// Boxes have no branch of their own: the "0:0" expected of TimeText2 can come back only through
// the label branch. Other widgets give an empty text.
QString captionOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text();
    }
    return {};
}

// Walks the table in both directions: each row must match one widget, and the final count shows
// that the registry holds no component beyond the rows.
TEST(Components, EveryComponentExistsOnceWithItsKindAndCaption) {
    TMainForm form(test::screen(test::kMediumScreen));
    for (const Component& expected : kComponents) {
        SCOPED_TRACE(expected.name);
        const auto found = form.findChildren<QWidget*>(QString::fromLatin1(expected.name));
        // An assertion, because front() below needs a non-empty list. The search covers all
        // descendants, so a second widget of the same name anywhere in the form makes the size 2
        // and ends the test.
        ASSERT_EQ(found.size(), 1);
        EXPECT_TRUE(hasKind(found.front(), expected.kind));
        // The registry must hand out the very widget in the tree, not another one of the same
        // name.
        EXPECT_EQ(found.front(), form.components().byName(QString::fromLatin1(expected.name)));
        if (expected.kind == Kind::Text || expected.kind == Kind::Button || expected.kind == Kind::Box) {
            // The Status and Setup display is set up when the window is made; nothing else changed them.
            EXPECT_EQ(captionOf(found.front()), QString::fromLatin1(expected.caption));
        }
    }
    // The cast makes both sides signed, as size() returns a qsizetype and std::size an unsigned
    // count.
    EXPECT_EQ(form.components().all().size(), static_cast<qsizetype>(std::size(kComponents)));
}

// Decodes each picture directly from its resource path, so a wrong path, format or size is
// reported with that path by SCOPED_TRACE.
TEST(Components, PicturesDecodeFromTheResources) {
    struct Picture {
        const char* path;
        QSize size;
    };
    const Picture pictures[] = {
        {":/pictures/logo.jpg", {150, 150}},
        {":/pictures/logo_small.jpg", {100, 100}},
        {":/pictures/signal_bar.jpg", {38, 300}},
        {":/pictures/band_green_left.jpg", {10, 165}},
        {":/pictures/band_green_right.jpg", {10, 165}},
        {":/pictures/band_darkgreen_left.jpg", {10, 45}},
        {":/pictures/band_darkgreen_right.jpg", {10, 45}},
        {":/pictures/band_yellow_left.jpg", {10, 18}},
        {":/pictures/band_yellow_right.jpg", {10, 18}},
        {":/pictures/band_red_left.jpg", {10, 72}},
        {":/pictures/band_red_right.jpg", {10, 72}},
        {":/pictures/pointer.jpg", {30, 38}},
    };
    TMainForm form(test::screen(test::kMediumScreen)); // registers the resources
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.path);
        QImageReader reader(QString::fromLatin1(picture.path));
        // The format is empty when the resource can't be opened or Qt has no JPEG support, so this
        // fails first and the reader's error text follows from the assertion below.
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), picture.size);
    }
    // Decoding proves the resources only; these two lines show that labels in the form really
    // received a picture.
    EXPECT_FALSE(form.components().Logo->pixmap().isNull());
    EXPECT_FALSE(form.components().StrengthPointer->pixmap().isNull());
}

TEST(Components, WindowIsBlackWithWhiteArialText) {
    TMainForm form(test::screen(test::kMediumScreen));
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(form.palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(form.font().family(), QStringLiteral("Arial"));
    // pixelSize is -1 for a font set in points, so this also proves that the window font is sized
    // in pixels.
    EXPECT_EQ(form.font().pixelSize(), 12);
    EXPECT_TRUE(form.font().bold());
    // Only the red part is compared; 230 against white's 255 shows that the logo text has a colour
    // of its own and doesn't inherit the window's.
    EXPECT_EQ(form.components().LogoText1->palette().color(QPalette::WindowText).red(), 230);
}

TEST(Components, HiddenButtonsCarryTheButtonFonts) {
    TMainForm form(test::screen(test::kLargeScreen));
    // pointSizeF is -1 for a font sized in pixels, so these buttons must have fonts set in points,
    // unlike the window font on the medium screen.
    EXPECT_EQ(form.components().BitBtn1->font().pointSizeF(), 13.0);
    EXPECT_FALSE(form.components().BitBtn1->font().bold());
    EXPECT_EQ(form.components().BitBtn2->font().pointSizeF(), 15.0);
    EXPECT_TRUE(form.components().BitBtn2->font().bold());
}

// Exactly one of the two logo labels may be hidden at each screen size: the small screen shows
// Logo800, the medium and large ones show Logo.
TEST(Components, OnlyOneLogoIsShown) {
    TMainForm small(test::screen(test::kSmallScreen));
    EXPECT_TRUE(small.components().Logo->isHidden());
    EXPECT_FALSE(small.components().Logo800->isHidden());
    for (const QSize screen : {test::kMediumScreen, test::kLargeScreen}) {
        TMainForm form(test::screen(screen));
        EXPECT_FALSE(form.components().Logo->isHidden());
        EXPECT_TRUE(form.components().Logo800->isHidden());
        // The same 150 by 150 as the decoded logo.jpg, so the label fits the picture without
        // scaling or cropping.
        EXPECT_EQ(form.components().Logo->size(), QSize(150, 150));
    }
}

TEST(Components, ActivationIsReported) {
    TMainForm form(test::screen(test::kMediumScreen));
    QSignalSpy activations(&form, &TMainForm::formActivated);
    form.show();
    form.activateWindow();
    // Runs the event loop until the window is active, since activation arrives as an event. At
    // least one signal is asked for, as the window system may activate a window more than once.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_GE(activations.size(), 1);
}

TEST(Components, CloseIsLeftToTheControllerWhenIntercepted) {
    TMainForm form(test::screen(test::kMediumScreen));
    int requests = 0;
    QObject::connect(&form, &TMainForm::closeRequested, [&requests] { ++requests; });
    form.show();
    form.setInterceptClose(true);
    // close() returns false when the close event is refused. The count is read straight afterwards
    // with no event loop in between, so the signal must be emitted during the call.
    EXPECT_FALSE(form.close());
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(form.isVisible());
    form.setInterceptClose(false);
    EXPECT_TRUE(form.close());
    // Still 1: with interception off the window closes by itself and sends no second request.
    EXPECT_EQ(requests, 1);
}

} // namespace
} // namespace orvex
