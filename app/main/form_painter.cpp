/*
 * Turns the stored frame rectangles and the components' current geometry into lines and rotated
 * text. The display mode decides in paint which groups are drawn; paintStatus and paintCommon then
 * hand fixed lists of components to the two free drawing functions, and zone words are first
 * measured by zoneWordArea, then drawn by paintZoneWord. Widget positions are read afresh on each
 * paint, so a moved or hidden button is followed at the next repaint, while changed frames need a
 * new FormPainter.
 */
#include "main/form_painter.h"

#include "main/form_components.h"
#include "widgets/speed_button.h"

#include <QLabel>
#include <QPainter>
#include <utility>

namespace orvex::main {

namespace {

const QColor kFrameGrey{128, 128, 128};
const QColor kBevelWhite{255, 255, 255};

constexpr int kHeadingGap = 5; // free pixels either side of a heading on its frame's top edge
constexpr int kWordGap = 3;    // free pixels between a zone word and its band

} // namespace

// The heading's rectangle must be in the same coordinates as the frame. With a heading at x 20 and
// 100 pixels wide, right() is 119, so the top edge stops at 15 and resumes at 124.
void drawHeadedFrame(QPainter& painter, const QRect& frame, const QRect& heading) {
    painter.setPen(QPen(kFrameGrey, 1, Qt::SolidLine));
    const int top = frame.top();
    const int gapLeft = heading.left() - kHeadingGap;
    const int gapRight = heading.right() + kHeadingGap;
    // A heading that starts within the gap's width of the corner leaves no room for this piece;
    // without the test the line would run backwards out of the frame.
    if (gapLeft > frame.left()) {
        painter.drawLine(frame.left(), top, gapLeft, top);
    }
    if (gapRight < frame.right()) {
        painter.drawLine(gapRight, top, frame.right(), top);
    }
    painter.drawLine(frame.left(), top, frame.left(), frame.bottom());
    painter.drawLine(frame.right(), top, frame.right(), frame.bottom());
    painter.drawLine(frame.left(), frame.bottom(), frame.right(), frame.bottom());
}

void drawRaisedBevel(QPainter& painter, const QWidget* widget) {
    // isHidden is true only for a widget hidden itself, not for one whose window has yet to be
    // shown.
    if (widget->isHidden()) {
        return;
    }
    // One pixel outside on each side, because the widget covers its own rectangle and would hide
    // lines drawn there.
    const QRect r = widget->geometry().adjusted(-1, -1, 1, 1);
    painter.setPen(QPen(kBevelWhite, 1, Qt::SolidLine));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    // Grey comes second, so the two corners shared by both colours end up grey.
    painter.setPen(QPen(kFrameGrey, 1, Qt::SolidLine));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

// The components are held by reference and must outlive the painter; the frames are a copy.
FormPainter::FormPainter(const FormComponents& components, FormFrames frames, QFont wordFont)
    : components_(components), frames_(frames), wordFont_(std::move(wordFont)) {}

void FormPainter::paint(QPainter& painter, core::DisplayMode display) const {
    switch (display) {
    case core::DisplayMode::StatusAndSetup:
        paintStatus(painter);
        paintCommon(painter);
        break;
    case core::DisplayMode::EncoderSignal:
    case core::DisplayMode::SignalStrength:
    case core::DisplayMode::EncoderPosition:
        paintCommon(painter);
        break;
    case core::DisplayMode::Engineering:
        break;
    }
}

void FormPainter::paintStatus(QPainter& painter) const {
    const FormComponents& c = components_;
    drawHeadedFrame(painter, frames_.status, c.StatusText->geometry());
    drawHeadedFrame(painter, frames_.alarms, c.AlarmsText->geometry());
    drawHeadedFrame(painter, frames_.position, c.PositionText->geometry());
    for (const widgets::SpeedButton* button :
         {c.EncoderSignalButton, c.SignalStrengthButton, c.PositionButton, c.ResetAlarmsButton,
          c.AlarmHistoryButton, c.ResetPositionButton}) {
        drawRaisedBevel(painter, button);
    }
    // Only the bands' rectangles are used here, so a word is painted even while its band is
    // hidden.
    paintZoneWord(painter, QStringLiteral("Optimal"), c.greenleft);
    paintZoneWord(painter, QStringLiteral("Good"), c.darkgreenleft);
    paintZoneWord(painter, QStringLiteral("Poor"), c.redleft);
}

void FormPainter::paintCommon(QPainter& painter) const {
    const FormComponents& c = components_;
    drawHeadedFrame(painter, frames_.acquisition, c.DataAcquisitionText->geometry());
    for (const widgets::SpeedButton* button :
         {c.CenterIndexButton, c.SetFrequencyButton, c.SetInterpolationButton, c.AcquireButton, c.StopButton,
          c.ReviewButton, c.FastButton}) {
        drawRaisedBevel(painter, button);
    }
}

QRect FormPainter::zoneWordArea(const QString& word, const QLabel* band) const {
    const QFontMetrics metrics(wordFont_);
    const int thickness = metrics.ascent() + metrics.descent();
    const int advance = metrics.horizontalAdvance(word);
    const QRect zone = band->geometry();
    // The area is as wide as the font is high and as high as the word is long. For a word 41
    // pixels long it starts 21 pixels above the band's middle, the odd pixel going to the upper
    // half.
    return {zone.left() - kWordGap - thickness, zone.center().y() - (advance - advance / 2), thickness,
            advance};
}

void FormPainter::paintZoneWord(QPainter& painter, const QString& word, const QLabel* band) const {
    const QFontMetrics metrics(wordFont_);
    const QRect area = zoneWordArea(word, band);
    // Without save and restore the rotation would also apply to whatever is painted next.
    painter.save();
    painter.setFont(wordFont_);
    painter.setPen(Qt::white);
    // Rotated a quarter turn to the left the text reads upward; its baseline runs down the screen
    // `ascent` pixels right of the area's left edge, and the text starts at the area's bottom.
    painter.translate(area.left() + metrics.ascent(), area.top() + area.height() - area.height() / 2);
    painter.rotate(-90);
    // After the turn, x runs up the screen, so a negative x lies below the origin, which is the
    // band's middle. For a length of 41 the text starts 20 pixels below it and ends 21 above.
    painter.drawText(-area.height() / 2, 0, word);
    painter.restore();
}

} // namespace orvex::main
