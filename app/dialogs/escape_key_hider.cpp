/*
 * Installs itself as event filter on the window and each watched control, and turns an Escape
 * press into hide() before the receiver sees it, so neither reject() nor a close event follows.
 */
#include "dialogs/escape_key_hider.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace orvex::dialogs {

EscapeKeyHider::EscapeKeyHider(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
}

void EscapeKeyHider::watch(QWidget& control) {
    control.installEventFilter(this);
}

bool EscapeKeyHider::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            window_.hide();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orvex::dialogs
