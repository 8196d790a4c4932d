/*
 * Sets up a QLabel once as a dark, sunken, left-aligned box; painting stays with QLabel.
 */
#include "widgets/value_box.h"

namespace orvex::widgets {

ValueBox::ValueBox(const QString& name, const QString& text, QWidget* parent) : QLabel(text, parent) {
    setObjectName(name);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setIndent(4);
    QPalette colours = palette();
    colours.setColor(QPalette::Light, Qt::white);
    colours.setColor(QPalette::Dark, QColor(128, 128, 128));
    colours.setColor(QPalette::Window, QColor(12, 12, 12));
    setPalette(colours);
    // Without this a child widget lets its parent show through and the Window colour goes unused.
    setAutoFillBackground(true);
}

} // namespace orvex::widgets
