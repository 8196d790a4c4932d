#include "widgets/lamp_shape.h"

#include <QPainter>
#include <QRadialGradient>

namespace orvex::widgets {

LampShape::LampShape(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
}

void LampShape::setColour(const QColor& colour) {
    if (colour != colour_) {
        colour_ = colour;
        update();
    }
}

void LampShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = QRectF(rect()).adjusted(1, 1, -1, -1);
    // A little light from the upper left makes the lamp read as a lens rather than a flat dot.
    QRadialGradient light(disc.center() - QPointF(disc.width() / 5, disc.height() / 5), disc.width() * 0.7);
    light.setColorAt(0.0, colour_.lighter(160));
    light.setColorAt(0.6, colour_);
    light.setColorAt(1.0, colour_.darker(140));
    painter.setBrush(light);
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.drawEllipse(disc);
}

} // namespace orvex::widgets
