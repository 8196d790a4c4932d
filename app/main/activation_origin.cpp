#include "main/activation_origin.h"

#include <QApplication>
#include <QApplicationStateChangeEvent>
#include <QEvent>
#include <QGuiApplication>

namespace orvex::main {

ActivationOrigin::ActivationOrigin(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

ActivationOrigin::~ActivationOrigin() {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeEventFilter(this);
    }
}

void ActivationOrigin::windowActivated(QWidget* window) {
    cameFromOutside_ = outside_;
    outside_ = false;
    if (window != current_) {
        previous_ = current_;
        current_ = window;
    }
}

bool ActivationOrigin::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        // A window's children are told too; only the windows themselves count.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget != nullptr && widget->isWindow()) {
            windowActivated(widget);
        }
        break;
    case QEvent::ApplicationStateChange:
        if (watched == QCoreApplication::instance() &&
            static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive) {
            // Left for another application from a window still open. A menu's popup takes the
            // keyboard without leaving the program.
            const bool leftOpenWindow = current_ != nullptr && current_->isVisible();
            if (leftOpenWindow && QApplication::activePopupWidget() == nullptr) {
                outside_ = true;
            }
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orvex::main
