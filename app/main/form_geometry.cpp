/*
 * Computes the place of the main window's widgets for one layout size and returns the frames to be
 * drawn around the groups. Fonts are set first, since most widths and heights come from measured
 * text. The logo and left panel follow, then the area to their right from top to bottom. Later
 * steps read edges back from widgets already placed, so the order of calls in apply matters. The
 * plot area is laid over the same region as the position, status and gauge groups, starting from
 * the same left edge.
 */
#include "main/form_geometry.h"

#include "dialogs/radio_group.h"
#include "main/form_components.h"
#include "main/graph_paint_box.h"
#include "main/plot_texts.h"
#include "widgets/lamp_shape.h"
#include "widgets/speed_button.h"
#include "widgets/value_box.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <utility>

namespace orvex::main {

namespace {

// Layout sizes as fractions of the medium layout for everything that is not fixed.
double scaleOf(LayoutSize size) {
    switch (size) {
    case LayoutSize::Small:
        return 0.74;
    case LayoutSize::Medium:
        return 1.0;
    case LayoutSize::Large:
        return 1.28;
    }
    // A value outside the three sizes is treated as medium, as in canvasSize.
    return 1.0;
}

constexpr int kPanelThickness = 6; // border panels around the plot area

// The font must come first, because adjustSize takes the label's size from its current font and
// text. The label keeps its position; callers move it later and rely on its width and height.
void fitText(QLabel* label, const QFont& font) {
    label->setFont(font);
    label->adjustSize();
}

// A heading standing on the top edge of its frame; the frame's line is interrupted there.
void placeHeading(QLabel* heading, const QRect& frame, int inset) {
    // Half the heading's height goes above the frame's top edge: a heading 20 pixels high on a
    // frame at y 98 starts at y 88.
    heading->adjustSize();
    heading->move(frame.x() + inset, frame.y() - heading->height() / 2);
}

// This is the bare advance of the text without any margin, so callers add their own padding.
int textWidth(const QFont& font, const QString& text) {
    return QFontMetrics(font).horizontalAdvance(text);
}

// The width the plot-type selector needs to show the longest item of either display in its font,
// with its frame and the margins of its column of items.
int plotTypeGroupWidth(const dialogs::RadioGroup& group) {
    // A button that is never shown supplies the size, so the style's indicator and spacing are
    // counted along with the text. The group must already have its final font.
    QRadioButton probe;
    probe.setFont(group.font());
    int widest = 0;
    // The items of both displays are measured, so the width does not depend on which list the
    // group holds now.
    for (const QString& item : encoderPlotTypeItems() + positionPlotTypeItems()) {
        probe.setText(item);
        widest = std::max(widest, probe.sizeHint().width());
    }
    const QMargins frame = group.contentsMargins();
    const QMargins column = group.layout() != nullptr ? group.layout()->contentsMargins() : QMargins();
    return widest + frame.left() + frame.right() + column.left() + column.right();
}

} // namespace

// Constants and scale both come from the same size and cannot disagree. The fonts are taken as
// given, so the caller has to pass the set made for this size.
FormGeometry::FormGeometry(LayoutSize size, FormFonts fonts)
    : size_(size), fonts_(std::move(fonts)), constants_(layoutConstants(size)), scale_(scaleOf(size)) {}

// Rounds to the nearest pixel: 28 becomes 21 in the small layout (20.72) and 36 in the large one
// (35.84). Because each distance is rounded by itself, a sum of scaled parts can differ from the
// scaled sum.
int FormGeometry::scaled(int mediumPixels) const {
    return static_cast<int>(std::lround(mediumPixels * scale_));
}

// The canvas sizes are fixed and do not follow the scale: 1024 times 0.74 would give 758, not 800.
QSize FormGeometry::canvasSize() const {
    switch (size_) {
    case LayoutSize::Small:
        return {800, 520};
    case LayoutSize::Medium:
        return {1024, 660};
    case LayoutSize::Large:
        return {1280, 900};
    }
    return {1024, 660};
}

// Labels that are later only moved go through fitText, because their own size is used in the
// layout. Widgets that get a full rectangle later need just the font.
void FormGeometry::setFonts(FormComponents& c) const {
    c.BitBtn1->setFont(fonts_.buttonNormal);
    c.BitBtn2->setFont(fonts_.buttonHighlight);
    // Buttons start in the normal font, but the placing functions measure the larger highlight
    // font, so a button does not have to grow when its font changes.
    for (widgets::SpeedButton* button : c.speedButtons()) {
        button->setFont(fonts_.buttonNormal);
    }
    fitText(c.DataAcquisitionText, fonts_.groupHeading);
    fitText(c.TimeText, fonts_.statusCaption);
    c.TimeText2->setFont(fonts_.statusValue);
    fitText(c.SetupText, fonts_.panelHeading);
    fitText(c.DataPlotsText, fonts_.dataPlotsHeading);
    // plotTypeGroupWidth reads this font back from the group, so it must be set before the left
    // panel is placed.
    c.PlotTypeGroup->setFont(fonts_.base);
    fitText(c.PositionText, fonts_.positionHeading);
    c.EncoderPositionText->setFont(fonts_.positionValue);
    c.UnitsBox->setFont(fonts_.unitsText);
    fitText(c.StatusText, fonts_.groupHeading);
    for (QLabel* caption : {c.IndexText, c.InterpolationText, c.ResolutionText, c.FrequencyText}) {
        caption->setFont(fonts_.statusCaption);
    }
    for (widgets::ValueBox* box : {c.IndexBox, c.InterpolationBox, c.ResolutionBox, c.FrequencyBox}) {
        box->setFont(fonts_.statusValue);
    }
    fitText(c.AlarmsText, fonts_.alarmsHeading);
    for (QLabel* caption : {c.YellowAlarmText, c.RedAlarmText, c.OverSignalText}) {
        caption->setFont(fonts_.statusCaption);
    }
    fitText(c.SignalLevelText, fonts_.signalLevel);
    c.PlotNameText->setFont(fonts_.groupHeading);
    c.PlotDescriptionText->setFont(fonts_.plotDescription);
    for (QLabel* caption : {c.YAxisTextTop, c.YAxisTextBottom, c.XAxisText}) {
        caption->setFont(fonts_.axisCaption);
    }
    for (QLabel* value : c.YValue) {
        value->setFont(fonts_.axisValue);
    }
    for (QLabel* value : c.XValue) {
        value->setFont(fonts_.axisValueX);
    }
    fitText(c.LogoText1, fonts_.logoWord);
    fitText(c.LogoText2, fonts_.logoSmall);
    fitText(c.LogoText3, fonts_.logoLine);
    fitText(c.LogoText4, fonts_.logoLine);
}

FormFrames FormGeometry::apply(FormComponents& c) const {
    setFonts(c);
    placeLogo(c);
    placeLeftPanel(c);
    // Valid only after placeLeftPanel, whose button and selector rectangles decide this edge.
    const int left = rightAreaLeft(c);
    FormFrames frames;
    frames.acquisition = placeAcquisitionRow(c, left);
    // In the medium layout the acquisition frame covers y 22 to 97, so the position frame starts
    // at 127.
    const int top = frames.acquisition.bottom() + scaled(30);
    frames.position = placePosition(c, left, top);
    // The status and alarm frames reach down to the bottom of the gauge's bar.
    const int gaugeTop = top - scaled(14);
    const int statusTop = frames.position.bottom() + scaled(30);
    // The rows' own needs win when the font is so tall that four of them would not fit above the
    // bar's bottom edge.
    const int statusHeight =
        std::max(naturalStatusHeight(), barTop(c, gaugeTop) + constants_.bar.height() - statusTop);
    frames.status = placeStatus(c, left, statusTop, statusHeight);
    frames.alarms = placeAlarms(c, frames.status.right() + scaled(20), statusTop, statusHeight);
    // The total width of status and alarms depends on measured captions and is known only now.
    // setRight keeps the left edge and changes the width.
    frames.position.setRight(frames.alarms.right());
    placeGauge(c, frames.alarms.right() + scaled(40), gaugeTop);
    // The position frame was widened to line up with the alarms: move its button to the new edge.
    c.ResetPositionButton->move(frames.position.right() - scaled(18) - c.ResetPositionButton->width(),
                                c.ResetPositionButton->y());
    placePlotArea(c, constants_.graph);
    return frames;
}

// The picture is 100 pixels wide in the small layout and 150 in the other two, so it is not
// scaled; only the column it is centred in is. In the medium layout that gives x = (200 - 150) / 2
// + 8 = 33.
void FormGeometry::placeLogo(FormComponents& c) const {
    const bool small = size_ == LayoutSize::Small;
    c.Logo->setVisible(!small);
    c.Logo800->setVisible(small);
    QLabel* shown = small ? c.Logo800 : c.Logo;
    const int side = small ? 100 : 150;
    const int column = scaled(200);
    shown->setGeometry((column - side) / 2 + scaled(8), scaled(12), side, side);
    (small ? c.Logo : c.Logo800)->setGeometry(shown->geometry());

    // "Orvex(TM)" centred under the picture, "Software for Z4700" under that.
    const int wordWidth = c.LogoText1->width() + c.LogoText2->width();
    // QRect's centre falls one pixel left of the middle when the width is even. For x 33 and width
    // 150 it is 107, and the added 1 gives 108, which is 33 + 75.
    const int centre = shown->geometry().center().x() + 1;
    c.LogoText1->move(centre - wordWidth / 2, shown->geometry().bottom() + scaled(6));
    // right() is the last pixel inside the rectangle, so one more puts the small text directly
    // against the word.
    c.LogoText2->move(c.LogoText1->geometry().right() + 1, c.LogoText1->y() + scaled(4));
    const int lineWidth = c.LogoText3->width() + scaled(5) + c.LogoText4->width();
    c.LogoText3->move(centre - lineWidth / 2, c.LogoText1->geometry().bottom() + 1);
    c.LogoText4->move(c.LogoText3->geometry().right() + scaled(5), c.LogoText3->y());
}

// Stacks both button groups downward from the logo text, which must be in place already. All six
// buttons share one width, and the result is the x just past them.
int FormGeometry::placeLeftPanel(FormComponents& c) const {
    const int x = scaled(16);
    int widest = scaled(166);
    for (widgets::SpeedButton* button : {c.CenterIndexButton, c.SetFrequencyButton, c.SetInterpolationButton,
                                         c.EncoderSignalButton, c.SignalStrengthButton, c.PositionButton}) {
        // Room for the highlight font and for the captions of the plot displays.
        widest = std::max(widest, textWidth(fonts_.buttonHighlight, button->text()) + scaled(16));
    }
    // Measured from the literal, whatever the buttons say at the moment, so a button can take this
    // caption without a new layout.
    widest = std::max(widest, textWidth(fonts_.buttonHighlight, QStringLiteral("Back To Main")) + scaled(16));
    // The same formula gives the button height in the acquisition row, the position frame and the
    // alarms frame. Change them together to keep the buttons alike.
    const int buttonHeight = std::max(scaled(28), QFontMetrics(fonts_.buttonHighlight).height() + 8);
    const int step = buttonHeight + scaled(10);
    const int buttonX = x + scaled(14);

    int y = c.LogoText3->geometry().bottom() + scaled(26);
    c.SetupText->move(x, y);
    y = c.SetupText->geometry().bottom() + scaled(10);
    for (widgets::SpeedButton* button :
         {c.CenterIndexButton, c.SetFrequencyButton, c.SetInterpolationButton}) {
        button->setGeometry(buttonX, y, widest, buttonHeight);
        y += step;
    }
    // The loop has already left a gap of scaled(10) below the last button, so this widens it
    // between the two groups.
    y += scaled(12);
    c.DataPlotsText->move(x, y);
    // Where the window's font is large the items need more room than the buttons.
    c.PlotTypeGroup->setGeometry(x, y, std::max(widest + scaled(14), plotTypeGroupWidth(*c.PlotTypeGroup)),
                                 scaled(118));
    // Continues from the heading and not from the selector, since the buttons share the selector's
    // space.
    y = c.DataPlotsText->geometry().bottom() + scaled(10);
    for (widgets::SpeedButton* button : {c.EncoderSignalButton, c.SignalStrengthButton, c.PositionButton}) {
        button->setGeometry(buttonX, y, widest, buttonHeight);
        y += step;
    }
    return buttonX + widest;
}

// One button can stand for the whole column because all have the same width. In the medium layout
// a width of 166 ends at x 195, and 195 + 28 = 223 leaves the minimum of 232 in force; a width of
// 180 would push the edge to 237.
int FormGeometry::rightAreaLeft(const FormComponents& c) const {
    return std::max({scaled(232), c.CenterIndexButton->geometry().right() + scaled(28),
                     c.PlotTypeGroup->geometry().right() + scaled(14)});
}

// Buttons are laid out from the frame's left end, the time box and its caption from the right end.
// In the medium layout with left at 232, the frame is 1006 - 232 = 774 pixels wide.
QRect FormGeometry::placeAcquisitionRow(FormComponents& c, int left) const {
    const int right = canvasSize().width() - scaled(18);
    const QRect frame(left, scaled(22), right - left, scaled(76));
    placeHeading(c.DataAcquisitionText, frame, scaled(14));

    const int buttonHeight = std::max(scaled(28), QFontMetrics(fonts_.buttonHighlight).height() + 8);
    int buttonWidth = scaled(104);
    for (widgets::SpeedButton* button : {c.AcquireButton, c.StopButton, c.ReviewButton, c.FastButton}) {
        buttonWidth = std::max(buttonWidth, textWidth(fonts_.buttonHighlight, button->text()) + scaled(20));
    }
    // Centred, then moved down a little because the heading's lower half takes space at the top. A
    // 28-pixel button in the medium frame gets y = 22 + 24 + 4 = 50.
    const int buttonY = frame.y() + (frame.height() - buttonHeight) / 2 + scaled(4);
    int x = frame.x() + scaled(22);
    for (widgets::SpeedButton* button : {c.AcquireButton, c.StopButton, c.ReviewButton, c.FastButton}) {
        button->setGeometry(x, buttonY, buttonWidth, buttonHeight);
        x += buttonWidth + scaled(20);
    }

    // A fixed sample text sets the width, so the box does not change size as the time runs.
    const int boxWidth = std::max(scaled(120), textWidth(fonts_.statusValue, QStringLiteral("00000.0")) + 16);
    const int boxHeight = QFontMetrics(fonts_.statusValue).height() + scaled(8);
    const int boxX = frame.right() - scaled(22) - boxWidth;
    c.TimeText2->setGeometry(boxX, buttonY + (buttonHeight - boxHeight) / 2, boxWidth, boxHeight);
    c.TimeText->move(boxX - c.TimeText->width() - scaled(10),
                     c.TimeText2->y() + (boxHeight - c.TimeText->height()) / 2);
    return frame;
}

// The frame's width is provisional here: apply later moves its right edge to that of the alarms
// frame. Top, height and the places of the value and units are final.
QRect FormGeometry::placePosition(FormComponents& c, int left, int top) const {
    const QRect frame(left, top, scaled(560), scaled(96));
    placeHeading(c.PositionText, frame, scaled(14));
    const int valueHeight = QFontMetrics(fonts_.positionValue).height() + scaled(6);
    const int valueY = frame.y() + (frame.height() - valueHeight) / 2 + scaled(6);
    c.EncoderPositionText->setGeometry(frame.x() + scaled(16), valueY, scaled(300), valueHeight);
    // Sized for this word, so a shorter unit can be shown without a new layout.
    const int unitsWidth = textWidth(fonts_.unitsText, QStringLiteral("microinches")) + scaled(12);
    const QFontMetrics valueMetrics(fonts_.positionValue);
    const QFontMetrics unitsMetrics(fonts_.unitsText);
    // Units on the value's baseline.
    const int baseline = valueY + (valueHeight - valueMetrics.height()) / 2 + valueMetrics.ascent();
    c.UnitsBox->setGeometry(c.EncoderPositionText->geometry().right() + scaled(10),
                            baseline - unitsMetrics.ascent(), unitsWidth, unitsMetrics.height());
    const int buttonHeight = std::max(scaled(28), QFontMetrics(fonts_.buttonHighlight).height() + 8);
    const int buttonWidth =
        std::max(scaled(84), textWidth(fonts_.buttonHighlight, QStringLiteral("Reset")) + 20);
    // Only the y of this place lasts; apply shifts the button sideways once the frame has its
    // final width.
    c.ResetPositionButton->setGeometry(frame.right() - scaled(18) - buttonWidth,
                                       valueY + (valueHeight - buttonHeight) / 2, buttonWidth, buttonHeight);
    return frame;
}

// Status and alarm rows both use this height, which keeps them level with each other.
int FormGeometry::rowHeight() const {
    return QFontMetrics(fonts_.statusValue).height() + scaled(10);
}

// With a row height of 25 in the medium layout this is 36 + 4 * 37 = 184.
int FormGeometry::naturalStatusHeight() const {
    return scaled(36) + 4 * (rowHeight() + scaled(12));
}

// Four rows spread evenly between the heading and the bottom edge of a frame.
std::pair<int, int> FormGeometry::rowGrid(const QRect& frame) const {
    const int first = frame.y() + scaled(22);
    // Returns the first row's top and the distance between rows. For a medium frame at y 252, 184
    // high, with rows of 25: first is 274, step is (435 - 12 - 274) / 4 = 37, and the first row
    // starts at 274 + 6 = 280. The division drops up to three pixels, which stay at the bottom.
    const int step = (frame.bottom() - scaled(12) - first) / 4;
    return {first + (step - rowHeight()) / 2, step};
}

// Used both by apply, to size the frames, and by placeGauge, to place the bar. Sharing it keeps
// the bottom edges of frames and bar in line. The heading must already have its fitted height.
int FormGeometry::barTop(const FormComponents& c, int gaugeTop) const {
    // Room above the bar for the pointer's upper half at full scale.
    return gaugeTop + c.SignalLevelText->height() + std::max(scaled(22), kPointerHalfHeight + 3);
}

// The frame's width is the sum of its measured columns: caption, box and lamp. The alarms frame
// and the gauge are placed from its right edge, so a wider font moves them too.
QRect FormGeometry::placeStatus(FormComponents& c, int left, int top, int height) const {
    const QFontMetrics captionMetrics(fonts_.statusCaption);
    const int captionWidth = captionMetrics.horizontalAdvance(QStringLiteral("Interpolation")) + scaled(10);
    // The sample is a long value with its unit, so the boxes keep their width whatever they show.
    const int boxWidth = std::max(
        scaled(200), textWidth(fonts_.statusValue, QStringLiteral(" 0.03600000 microrads")) + scaled(12));
    const int rowHeight = this->rowHeight();
    const int lampSide = scaled(22);
    const int width = scaled(16) + captionWidth + boxWidth + scaled(14) + lampSide + scaled(16);
    const QRect frame(left, top, width, height);
    placeHeading(c.StatusText, frame, scaled(14));

    // y is a copy that the loop advances from row to row.
    auto [y, step] = rowGrid(frame);
    const int boxX = frame.x() + scaled(16) + captionWidth;
    const std::array<std::pair<QLabel*, widgets::ValueBox*>, 4> rows{
        {{c.IndexText, c.IndexBox},
         {c.InterpolationText, c.InterpolationBox},
         {c.ResolutionText, c.ResolutionBox},
         {c.FrequencyText, c.FrequencyBox}}};
    for (const auto& [caption, box] : rows) {
        caption->setGeometry(frame.x() + scaled(16), y, captionWidth, rowHeight);
        box->setGeometry(boxX, y, boxWidth, rowHeight);
        y += step;
    }
    // The index row is the one row with a lamp. Its y is read back from the box, because y itself
    // has moved past the last row by now.
    c.IndexShape->setGeometry(boxX + boxWidth + scaled(14), c.IndexBox->y() + (rowHeight - lampSide) / 2,
                              lampSide, lampSide);
    return frame;
}

// Called with the same top and height as placeStatus, so rowGrid gives both frames the same rows.
QRect FormGeometry::placeAlarms(FormComponents& c, int left, int top, int height) const {
    const QFontMetrics captionMetrics(fonts_.statusCaption);
    const int captionWidth = captionMetrics.horizontalAdvance(QStringLiteral("Yellow Alarm")) + scaled(10);
    const int lampSide = scaled(22);
    const int buttonHeight = std::max(scaled(28), QFontMetrics(fonts_.buttonHighlight).height() + 8);
    const int buttonWidth =
        std::max(scaled(76), textWidth(fonts_.buttonHighlight, QStringLiteral("History")) + 16);
    // Wide enough for a caption with its lamp and also for two buttons side by side. In the medium
    // layout with captions of 88 and buttons of 76, the rows need 156 and the buttons 200, so 200
    // is used.
    const int width = std::max(scaled(16) + captionWidth + scaled(10) + lampSide + scaled(20),
                               scaled(16) + 2 * buttonWidth + scaled(16) + scaled(16));
    const QRect frame(left, top, width, height);
    placeHeading(c.AlarmsText, frame, scaled(14));

    const int rowHeight = this->rowHeight();
    auto [y, step] = rowGrid(frame);
    const int lampX = frame.right() - scaled(20) - lampSide;
    for (const auto& [caption, lamp] :
         {std::pair{c.YellowAlarmText, c.YellowShape}, std::pair{c.RedAlarmText, c.RedShape},
          std::pair{c.OverSignalText, c.OverSignalShape}}) {
        caption->setGeometry(frame.x() + scaled(16), y, captionWidth, rowHeight);
        lamp->setGeometry(lampX, y + (rowHeight - lampSide) / 2, lampSide, lampSide);
        y += step;
    }
    // The buttons take the fourth row, level with the status display's last row.
    const int buttonY = y + (rowHeight - buttonHeight) / 2;
    // Equal gaps at the left, in the middle and at the right. A width of 200 with buttons of 76
    // gives gaps of 16, so the buttons start at 16 and 108.
    const int gap = (frame.width() - 2 * buttonWidth) / 3;
    c.ResetAlarmsButton->setGeometry(frame.x() + gap, buttonY, buttonWidth, buttonHeight);
    c.AlarmHistoryButton->setGeometry(frame.x() + 2 * gap + buttonWidth, buttonY, buttonWidth, buttonHeight);
    return frame;
}

void FormGeometry::placeGauge(FormComponents& c, int left, int top) const {
    const QSize bar = constants_.bar;
    const int band = constants_.bandWidth;
    // Left to right: the painted zone words, the left band halves, the bar, the right halves, the pointer.
    const int bandLeftX = left + fonts_.gaugeWord.pixelSize() + scaled(8);
    const int barX = bandLeftX + band + 2;
    const int bandRightX = barX + bar.width() + 2;
    const int pointerX = bandRightX + band + 2;

    const int barTop = this->barTop(c, top);
    c.SignalLevelText->move(barX + bar.width() / 2 - c.SignalLevelText->width() / 2, top);
    c.SignalBar->setGeometry(barX, barTop, bar.width(), bar.height());

    // Both halves take their y and height from one span, so they stay level on either side of the
    // bar. gaugeWordFont measures its words against spans from the same function.
    const auto zone = [&](QLabel* leftHalf, QLabel* rightHalf, int fromLevel, int toLevel) {
        const QRect span = gaugeZoneSpan(barTop, constants_.gaugeHeight, fromLevel, toLevel);
        leftHalf->setGeometry(bandLeftX, span.y(), band, span.height());
        rightHalf->setGeometry(bandRightX, span.y(), band, span.height());
    };
    // The lower level of one zone is the upper level of the next, down to 0, so the zones follow
    // each other without a gap in levels. Keep these pairs matched when a limit changes.
    zone(c.greenleft, c.greenright, kGreenFromLevel, kGaugeFullScaleLevel);
    zone(c.darkgreenleft, c.darkgreenright, kDarkGreenFromLevel, kGreenFromLevel);
    zone(c.yellowleft, c.yellowright, kYellowFromLevel, kDarkGreenFromLevel);
    zone(c.redleft, c.redright, 0, kYellowFromLevel);

    // Until the first sample the pointer rests at level 0.
    const int offset = gaugeOffsetForBarTop(barTop);
    // Level 0 is at the bottom of the gauge, so the full gauge height is added to the offset.
    c.StrengthPointer->setGeometry(pointerX, offset + static_cast<int>(constants_.gaugeHeight), kPointerWidth,
                                   kPointerHeight);

    // The hidden word components stand where the painted words go.
    const auto word = [&](QLabel* label, const QLabel* beside) {
        label->adjustSize();
        label->move(left, beside->geometry().center().y() - label->height() / 2);
    };
    // The words are centred on the left band halves, so those must have been placed before.
    word(c.OptimalText, c.greenleft);
    word(c.GoodText, c.darkgreenleft);
    word(c.MarginalText, c.yellowleft);
    word(c.PoorText, c.redleft);
}

// Repeats the top and height of the acquisition frame plus a gap, which gives 116 in the medium
// layout. The parts are scaled one by one to match the frame's own rounding: the small layout gets
// 16 + 56 + 13 = 85, while scaled(116) would be 86.
int FormGeometry::plotTop() const {
    return scaled(22) + scaled(76) + scaled(18);
}

// Works from the given plot size and the left panel's geometry alone, so it needs the panel placed
// but none of the other groups.
void FormGeometry::placePlotArea(FormComponents& c, QSize plot) const {
    const int left = rightAreaLeft(c);
    const int graphX = left + scaled(100);
    // Name and description centred over the plot; their texts change with the display.
    c.PlotNameText->setGeometry(graphX - scaled(100), plotTop(), plot.width() + scaled(200),
                                QFontMetrics(fonts_.groupHeading).height());
    c.PlotDescriptionText->setGeometry(graphX - scaled(100), c.PlotNameText->geometry().bottom() + scaled(2),
                                       plot.width() + scaled(200),
                                       QFontMetrics(fonts_.plotDescription).height());
    c.PlotNameText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    c.PlotDescriptionText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    const int captionHeight = QFontMetrics(fonts_.axisCaption).height();
    // Leaves room for the axis captions between the description and the border panel. In the
    // medium layout 6 of the 22 pixels go to the panel and 8 to the gap above it, so 8 remain over
    // the captions.
    const int graphY = c.PlotDescriptionText->geometry().bottom() + captionHeight + scaled(22);

    c.GraphBox->setPlotSize(plot);
    c.GraphBox->move(graphX, graphY);
    const QRect graph(graphX, graphY, plot.width(), plot.height());
    const int t = kPanelThickness;
    // The side panels include the corners and the top and bottom ones are only as wide as the
    // plot, so the four do not overlap.
    c.LeftPanel->setGeometry(graph.x() - t, graph.y() - t, t, graph.height() + 2 * t);
    c.RightPanel->setGeometry(graph.right() + 1, graph.y() - t, t, graph.height() + 2 * t);
    c.TopPanel->setGeometry(graph.x(), graph.y() - t, graph.width(), t);
    c.BottomPanel->setGeometry(graph.x(), graph.bottom() + 1, graph.width(), t);

    // Value labels at the quarter marks: YValue1 (top) to YValue5 (bottom) on the left, YValue6 to
    // YValue10 on the right, XValue5 (left) to XValue1 (right) underneath.
    // Room for the longest value the graphs write there: 8 significant digits with sign and
    // exponent ("-2.6843546E12") or before 3 decimals ("-42273324.000").
    const int labelWidth =
        std::max(scaled(96), textWidth(fonts_.axisValue, QStringLiteral("-0.0000000E00")) + 2);
    const int valueHeight = QFontMetrics(fonts_.axisValue).height();
    for (int i = 0; i < 5; ++i) {
        // Multiplying before dividing keeps the marks close to the true quarters: for a height of
        // 330 the third mark is at 247, where 330 / 4 * 3 would give 246. The fifth falls exactly
        // on the height.
        const int y = graph.y() + plot.height() * i / 4 - valueHeight / 2;
        QLabel* leftValue = c.YValue[static_cast<std::size_t>(i)];
        QLabel* rightValue = c.YValue[static_cast<std::size_t>(i + 5)];
        leftValue->setGeometry(graph.x() - t - scaled(6) - labelWidth, y, labelWidth, valueHeight);
        leftValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rightValue->setGeometry(graph.right() + 1 + t + scaled(6), y, labelWidth, valueHeight);
        rightValue->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    const int xValueHeight = QFontMetrics(fonts_.axisValueX).height();
    const int xLabelWidth = plot.width() / 4 - 2; // centred on the quarter marks, clear of each other
    const int xLabelY = graph.bottom() + 1 + t + scaled(4);
    for (int i = 0; i < 5; ++i) {
        // The index runs backwards because XValue is numbered from right to left.
        QLabel* value = c.XValue[static_cast<std::size_t>(4 - i)];
        const int x = graph.x() + plot.width() * i / 4;
        value->setGeometry(x - xLabelWidth / 2, xLabelY, xLabelWidth, xValueHeight);
        value->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    if (fonts_.compact && size_ == LayoutSize::Small) {
        // Little room on a small, dense screen: the rightmost value ends at the plot's edge.
        const int x = c.XValue[1]->geometry().right() + 2;
        // Replaces the place given in the loop, where half the label would stand beyond the plot.
        // For a plot 400 wide starting at 0, the neighbour ends at 348, so this label runs from
        // 350 and is 50 wide instead of 98.
        c.XValue[0]->setGeometry(x, xLabelY, graph.right() + 1 - x, xValueHeight);
        c.XValue[0]->setAlignment(Qt::AlignRight | Qt::AlignTop);
    }

    const int captionY = graph.y() - t - scaled(8) - captionHeight;
    c.YAxisTextTop->setGeometry(graph.x() - t - scaled(6) - labelWidth, captionY, scaled(200), captionHeight);
    const int rightCaptionX = graph.right() + 1 + t + scaled(6);
    // The right caption takes what is left up to the canvas edge, less a small margin, so its room
    // shrinks as the plot grows.
    c.YAxisTextBottom->setGeometry(rightCaptionX, captionY, canvasSize().width() - scaled(8) - rightCaptionX,
                                   captionHeight);
    c.XAxisText->setGeometry(graph.x(), xLabelY + xValueHeight + scaled(6), graph.width(), captionHeight);
    c.XAxisText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

} // namespace orvex::main
