#include "main/activation_origin.h"

#include <QCoreApplication>
#include <QEvent>

namespace orvex::main {

ActivationOrigin::ActivationOrigin(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

ActivationOrigin::~ActivationOrigin() {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeEventFilter(this);
    }
}

bool ActivationOrigin::eventFilter(QObject* watched, QEvent* event) {
    // A window's children are told too; only the windows themselves count.
    if (event->type() == QEvent::WindowActivate) {
        if (auto* widget = qobject_cast<QWidget*>(watched);
            widget != nullptr && widget->isWindow() && widget != current_) {
            previous_ = current_;
            current_ = widget;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orvex::main
