/*
 * Paints the whole button from state that QAbstractButton keeps (text, font, down and enabled
 * flags), so this class stores nothing of its own.
 */
#include "widgets/speed_button.h"

#include <QLinearGradient>
#include <QPainter>

namespace orvex::widgets {

SpeedButton::SpeedButton(const QString& name, const QString& caption, QWidget* parent)
    : QAbstractButton(parent) {
    setObjectName(name);
    setText(caption);
    setFocusPolicy(Qt::NoFocus);
}

QSize SpeedButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // The extra 16 and 8 pixels leave 8 at either side of the centred caption and 4 above and
    // below.
    return {metrics.horizontalAdvance(text()) + 16, metrics.height() + 8};
}

void SpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect area = rect();
    // A faint sheen from the top lets the button stand off the black window.
    QLinearGradient face(0, 0, 0, height());
    face.setColorAt(0.0, isDown() ? QColor(14, 14, 14) : QColor(46, 46, 46));
    face.setColorAt(1.0, isDown() ? QColor(34, 34, 34) : QColor(14, 14, 14));
    painter.fillRect(area, face);
    // The face is already filled, so only the caption moves while pressed.
    if (isDown()) {
        area.translate(1, 1);
    }
    painter.setPen(isEnabled() ? QColor(Qt::white) : QColor(110, 110, 110));
    painter.setFont(font());
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace orvex::widgets
