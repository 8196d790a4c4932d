/*
 * Builds the main window's widgets on one canvas and keeps them both as typed members and in a
 * hash keyed by object name. The constructor calls a small factory for each kind of widget; the
 * factory sets what that kind needs and passes the widget through named, which files it. The
 * canvas is the Qt parent and deletes the widgets, so this class deletes none and its pointers are
 * good only while the canvas lives. Creation order matters, because a later sibling is drawn above
 * an earlier one. Most plot texts stay empty until a display set-up fills them.
 */
#include "main/form_components.h"

#include "dialogs/radio_group.h"
#include "main/graph_paint_box.h"
#include "widgets/lamp_shape.h"
#include "widgets/speed_button.h"
#include "widgets/value_box.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace orvex::main {

namespace {

const QColor kLogoRed{230, 0, 0};
const QColor kLime{0, 255, 0};
const QColor kRed{255, 0, 0};

// Changes a copy of the label's palette and sets it back, so the label's other colours are kept.
void setTextColour(QLabel* label, const QColor& colour) {
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
}

} // namespace

// Files a widget under its object name, which must therefore be set before the call. Names must be
// unique: the assertion checks this in debug builds only, and without it a second insert would
// replace the first entry, so byName would find only the later widget. The pointer comes back with
// its own type, so the result can go straight into a typed member.
template <typename W>
W* FormComponents::named(W* widget) {
    Q_ASSERT(!byName_.contains(widget->objectName()));
    byName_.insert(widget->objectName(), widget);
    return widget;
}

QLabel* FormComponents::label(const QString& name, const QString& text) {
    auto* widget = new QLabel(text, canvas_);
    widget->setObjectName(name);
    return named(widget);
}

// Scaled contents make the picture fill whatever size the label is given later, instead of keeping
// the size of the image file.
QLabel* FormComponents::picture(const QString& name, const QString& resource) {
    auto* widget = new QLabel(canvas_);
    widget->setObjectName(name);
    widget->setPixmap(QPixmap(resource));
    widget->setScaledContents(true);
    return named(widget);
}

// The name goes in through the constructor here, and named reads it back from objectName, so
// SpeedButton has to set it there. The same holds for ValueBox and LampShape below.
widgets::SpeedButton* FormComponents::button(const QString& name, const QString& caption) {
    return named(new widgets::SpeedButton(name, caption, canvas_));
}

widgets::ValueBox* FormComponents::box(const QString& name, const QString& text) {
    return named(new widgets::ValueBox(name, text, canvas_));
}

widgets::LampShape* FormComponents::lamp(const QString& name) {
    return named(new widgets::LampShape(name, canvas_));
}

// The raised edge is drawn with the palette's Light and Dark colours, and the Window colour fills
// the inside. The fill needs autoFillBackground, since a child widget does not paint its own
// background by default.
QFrame* FormComponents::panel(const QString& name) {
    auto* frame = new QFrame(canvas_);
    frame->setObjectName(name);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(1);
    QPalette colours = frame->palette();
    colours.setColor(QPalette::Window, QColor(72, 72, 72));
    colours.setColor(QPalette::Light, QColor(150, 150, 150));
    colours.setColor(QPalette::Dark, QColor(24, 24, 24));
    frame->setPalette(colours);
    frame->setAutoFillBackground(true);
    return named(frame);
}

// The explicit hide is needed: a child that was never hidden would appear together with the
// canvas.
QPushButton* FormComponents::hiddenButton(const QString& name) {
    auto* widget = new QPushButton(canvas_);
    widget->setObjectName(name);
    widget->hide();
    return named(widget);
}

// The pointer members have no initial value, so each must be assigned before anything reads it.
// Moving a line can therefore break a later step, such as the loop over bandImages, and can also
// change which widget covers which.
FormComponents::FormComponents(QWidget* canvas) : canvas_(canvas) {
    DataAcquisitionText = label(QStringLiteral("DataAcquisitionText"), QStringLiteral("Data Processing"));
    AcquireButton = button(QStringLiteral("AcquireButton"), QStringLiteral("Acquire"));
    StopButton = button(QStringLiteral("StopButton"), QStringLiteral("Stop"));
    ReviewButton = button(QStringLiteral("ReviewButton"), QStringLiteral("Back"));
    FastButton = button(QStringLiteral("FastButton"), QStringLiteral("View"));
    TimeText = label(QStringLiteral("TimeText"), QStringLiteral("Time"));
    TimeText2 = box(QStringLiteral("TimeText2"), QStringLiteral("0:0"));

    Logo = picture(QStringLiteral("Logo"), QStringLiteral(":/pictures/logo.jpg"));
    Logo800 = picture(QStringLiteral("Logo800"), QStringLiteral(":/pictures/logo_small.jpg"));
    LogoText1 = label(QStringLiteral("LogoText1"), QStringLiteral("Orvex"));
    LogoText2 = label(QStringLiteral("LogoText2"), QStringLiteral("TM"));
    LogoText3 = label(QStringLiteral("LogoText3"), QStringLiteral("Software"));
    LogoText4 = label(QStringLiteral("LogoText4"), QStringLiteral("for Z4700"));
    for (QLabel* text : {LogoText1, LogoText2, LogoText3, LogoText4}) {
        setTextColour(text, kLogoRed);
    }

    SetupText = label(QStringLiteral("SetupText"), QStringLiteral("Setup"));
    CenterIndexButton = button(QStringLiteral("CenterIndexButton"), QStringLiteral("Center Index"));
    SetFrequencyButton = button(QStringLiteral("SetFrequencyButton"), QStringLiteral("Set Frequency"));
    SetInterpolationButton =
        button(QStringLiteral("SetInterpolationButton"), QStringLiteral("Set Interpolation"));
    DataPlotsText = label(QStringLiteral("DataPlotsText"), QStringLiteral("Data Plots"));
    EncoderSignalButton = button(QStringLiteral("EncoderSignalButton"), QStringLiteral("Encoder Signal"));
    SignalStrengthButton = button(QStringLiteral("SignalStrengthButton"), QStringLiteral("Signal Strength"));
    PositionButton = button(QStringLiteral("PositionButton"), QStringLiteral("Encoder Position"));
    // The title and items stay empty here because showEncoderSignal and showEncoderPosition each
    // supply their own.
    PlotTypeGroup = named(new dialogs::RadioGroup(QStringLiteral("PlotTypeGroup"), QString(),
                                                  dialogs::RadioGroup::Look::Panel, canvas_));

    PositionText = label(QStringLiteral("PositionText"), QStringLiteral("Encoder Position"));
    EncoderPositionText = label(QStringLiteral("EncoderPositionText"), QStringLiteral("0"));
    // Right alignment keeps the last digit in place while the number grows to the left.
    EncoderPositionText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    UnitsBox = label(QStringLiteral("UnitsBox"), QStringLiteral("Counts"));
    ResetPositionButton = button(QStringLiteral("ResetPositionButton"), QStringLiteral("Reset"));

    StatusText = label(QStringLiteral("StatusText"), QStringLiteral("Status"));
    IndexText = label(QStringLiteral("IndexText"), QStringLiteral("Index"));
    InterpolationText = label(QStringLiteral("InterpolationText"), QStringLiteral("Interpolation"));
    ResolutionText = label(QStringLiteral("ResolutionText"), QStringLiteral("Resolution"));
    FrequencyText = label(QStringLiteral("FrequencyText"), QStringLiteral("Frequency"));
    IndexBox = box(QStringLiteral("IndexBox"), QString());
    InterpolationBox = box(QStringLiteral("InterpolationBox"), QString());
    ResolutionBox = box(QStringLiteral("ResolutionBox"), QString());
    FrequencyBox = box(QStringLiteral("FrequencyBox"), QString());
    IndexShape = lamp(QStringLiteral("IndexShape"));

    AlarmsText = label(QStringLiteral("AlarmsText"), QStringLiteral("Alarms"));
    YellowAlarmText = label(QStringLiteral("YellowAlarmText"), QStringLiteral("Yellow Alarm"));
    RedAlarmText = label(QStringLiteral("RedAlarmText"), QStringLiteral("Red Alarm"));
    OverSignalText = label(QStringLiteral("OverSignalText"), QStringLiteral("Over Signal"));
    YellowShape = lamp(QStringLiteral("YellowShape"));
    RedShape = lamp(QStringLiteral("RedShape"));
    OverSignalShape = lamp(QStringLiteral("OverSignalShape"));
    ResetAlarmsButton = button(QStringLiteral("ResetAlarmsButton"), QStringLiteral("Reset"));
    AlarmHistoryButton = button(QStringLiteral("AlarmHistoryButton"), QStringLiteral("History"));

    SignalLevelText = label(QStringLiteral("SignalLevelText"), QStringLiteral("Signal Level"));
    // Created before the bands, so that a band shown over the bar is not covered by it.
    SignalBar = picture(QStringLiteral("SignalBar"), QStringLiteral(":/pictures/signal_bar.jpg"));
    greenleft = picture(QStringLiteral("greenleft"), QStringLiteral(":/pictures/band_green_left.jpg"));
    greenright = picture(QStringLiteral("greenright"), QStringLiteral(":/pictures/band_green_right.jpg"));
    darkgreenleft =
        picture(QStringLiteral("darkgreenleft"), QStringLiteral(":/pictures/band_darkgreen_left.jpg"));
    darkgreenright =
        picture(QStringLiteral("darkgreenright"), QStringLiteral(":/pictures/band_darkgreen_right.jpg"));
    yellowleft = picture(QStringLiteral("yellowleft"), QStringLiteral(":/pictures/band_yellow_left.jpg"));
    yellowright = picture(QStringLiteral("yellowright"), QStringLiteral(":/pictures/band_yellow_right.jpg"));
    redleft = picture(QStringLiteral("redleft"), QStringLiteral(":/pictures/band_red_left.jpg"));
    redright = picture(QStringLiteral("redright"), QStringLiteral(":/pictures/band_red_right.jpg"));
    // bandImages returns the eight members assigned just above, so this loop cannot move ahead of
    // them. The bands start hidden, and beginPlotDisplay hides them again for the plots.
    for (QLabel* band : bandImages()) {
        band->hide();
    }
    // Created after the bar and the bands, so the pointer stays on top where they overlap.
    StrengthPointer = picture(QStringLiteral("StrengthPointer"), QStringLiteral(":/pictures/pointer.jpg"));
    OptimalText = label(QStringLiteral("OptimalText"), QStringLiteral("Optimal"));
    GoodText = label(QStringLiteral("GoodText"), QStringLiteral("Good"));
    MarginalText = label(QStringLiteral("MarginalText"), QStringLiteral("Marginal"));
    PoorText = label(QStringLiteral("PoorText"), QStringLiteral("Poor"));
    for (QLabel* word : {OptimalText, GoodText, MarginalText, PoorText}) {
        word->hide(); // the window paints the words upright beside the bands instead
    }

    // The border panels first, so that the plot area and its labels lie above them.
    LeftPanel = panel(QStringLiteral("LeftPanel"));
    TopPanel = panel(QStringLiteral("TopPanel"));
    RightPanel = panel(QStringLiteral("RightPanel"));
    BottomPanel = panel(QStringLiteral("BottomPanel"));
    // No name is passed, so named files this widget under the object name that GraphPaintBox gives
    // itself.
    GraphBox = named(new GraphPaintBox(canvas_));
    PlotNameText = label(QStringLiteral("PlotNameText"), QString());
    PlotDescriptionText = label(QStringLiteral("PlotDescriptionText"), QString());
    YAxisTextTop = label(QStringLiteral("YAxisTextTop"), QString());
    // Lime and red repeat the colours DisplaySetup gives the value labels: the top caption goes
    // with YValue1 to YValue5, the bottom one with YValue6 to YValue10.
    setTextColour(YAxisTextTop, kLime);
    YAxisTextBottom = label(QStringLiteral("YAxisTextBottom"), QString());
    setTextColour(YAxisTextBottom, kRed);
    XAxisText = label(QStringLiteral("XAxisText"), QString());
    // Names count from 1 while indices count from 0: i = 0 gives YValue1 and i = 9 gives YValue10.
    // The XValue loop below does the same, up to XValue5.
    for (std::size_t i = 0; i < YValue.size(); ++i) {
        YValue[i] = label(QStringLiteral("YValue%1").arg(i + 1), QString());
    }
    for (std::size_t i = 0; i < XValue.size(); ++i) {
        XValue[i] = label(QStringLiteral("XValue%1").arg(i + 1), QString());
    }

    BitBtn1 = hiddenButton(QStringLiteral("BitBtn1"));
    BitBtn2 = hiddenButton(QStringLiteral("BitBtn2"));
}

// The same thirteen buttons that enabling::demoModeButtons lists by name. The array size is fixed,
// so removing an entry without lowering the 13 would leave a null pointer at the end.
std::array<widgets::SpeedButton*, 13> FormComponents::speedButtons() const {
    return {AcquireButton,      StopButton,          ReviewButton,
            FastButton,         CenterIndexButton,   SetInterpolationButton,
            SetFrequencyButton, EncoderSignalButton, SignalStrengthButton,
            PositionButton,     ResetAlarmsButton,   AlarmHistoryButton,
            ResetPositionButton};
}

// The halves of one band are neighbours, left at an even index and right at the next: indices 4
// and 5 are yellowleft and yellowright. Code that relies on this pairing breaks if the order
// changes.
std::array<QLabel*, 8> FormComponents::bandImages() const {
    return {greenleft, greenright, darkgreenleft, darkgreenright, yellowleft, yellowright, redleft, redright};
}

// Clockwise from the left: index 0 is LeftPanel, 1 TopPanel, 2 RightPanel and 3 BottomPanel.
std::array<QFrame*, 4> FormComponents::borderPanels() const {
    return {LeftPanel, TopPanel, RightPanel, BottomPanel};
}

} // namespace orvex::main
