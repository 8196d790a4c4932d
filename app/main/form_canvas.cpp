/*
 * Hands each paint event, with the current display, to a painter it owns; before one is set, only
 * the filled background appears.
 */
#include "main/form_canvas.h"

#include "main/form_painter.h"

#include <QPainter>

namespace orvex::main {

FormCanvas::FormCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FormCanvas"));
    setAutoFillBackground(true);
    setMouseTracking(true);
}

// Defined here because unique_ptr needs the complete FormPainter type to delete it.
FormCanvas::~FormCanvas() = default;

void FormCanvas::setPainter(std::unique_ptr<FormPainter> painter) {
    painter_ = std::move(painter);
    update();
}

void FormCanvas::setDisplay(core::DisplayMode display) {
    if (display != display_) {
        display_ = display;
        update();
    }
}

void FormCanvas::paintEvent(QPaintEvent*) {
    if (painter_) {
        QPainter painter(this);
        painter_->paint(painter, display_);
    }
}

} // namespace orvex::main
