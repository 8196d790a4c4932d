/*
 * Moves a highlight font between registered buttons by filtering the mouse events of the buttons,
 * the reset areas and the background. eventFilter sorts events by the watched object and calls
 * highlight or resetAll, which keep highlighted_ in step with the fonts. It always returns false,
 * so the widgets still get their events.
 */
#include "main/button_highlighter.h"

#include "widgets/speed_button.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace orvex::main {

ButtonHighlighter::ButtonHighlighter(QWidget* background) : QObject(background), background_(background) {
    // Without tracking, Qt sends moves only while a mouse button is held down.
    background_->setMouseTracking(true);
    background_->installEventFilter(this);
}

void ButtonHighlighter::setFonts(const QFont& normal, const QFont& highlight) {
    normal_ = normal;
    highlight_ = highlight;
    // This also sets highlighted_ to null, so the next move over the same button applies the new
    // highlight font.
    resetAll();
}

void ButtonHighlighter::addButton(widgets::SpeedButton* button) {
    buttons_.append(button);
    button->setMouseTracking(true);
    button->installEventFilter(this);
}

void ButtonHighlighter::addResetArea(QWidget* area) {
    resetAreas_.insert(area);
    area->setMouseTracking(true);
    area->installEventFilter(this);
}

void ButtonHighlighter::highlight(widgets::SpeedButton* button) {
    for (widgets::SpeedButton* other : buttons_) {
        other->setFont(other == button ? highlight_ : normal_);
    }
    highlighted_ = button;
}

void ButtonHighlighter::resetAll() {
    for (widgets::SpeedButton* button : buttons_) {
        button->setFont(normal_);
    }
    highlighted_ = nullptr;
}

bool ButtonHighlighter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::Enter) {
        return false;
    }
    auto* button = qobject_cast<widgets::SpeedButton*>(watched);
    if (button != nullptr && buttons_.contains(button)) {
        // Further moves over the same button leave the fonts alone.
        if (highlighted_ != button) {
            highlight(button);
        }
        return false;
    }
    // Enter counts for buttons alone; elsewhere the highlight stays until a move.
    if (type != QEvent::MouseMove) {
        return false;
    }
    if (resetAreas_.contains(watched)) {
        resetAll();
    } else if (watched == background_) {
        // Moves over components without tracking reach the background too; only its bare parts count.
        const auto* move = static_cast<QMouseEvent*>(event);
        if (background_->childAt(move->position().toPoint()) == nullptr) {
            resetAll();
        }
    }
    return false;
}

} // namespace orvex::main
