/*
 * A 5 ms timer polls for an open message box; it keeps firing inside the box's nested event loop,
 * so answering there lets the blocked caller go on.
 */
#include "message_catcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

namespace orvex::test {

MessageCatcher::MessageCatcher() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
    timer_.start();
}

MessageCatcher::~MessageCatcher() {
    timer_.stop();
}

void MessageCatcher::look() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
        return;
    }
    // Noted before the click, since closing may destroy the box.
    messages_.push_back({box->windowTitle(), box->text(), box->icon()});
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    if (ok != nullptr) {
        QTest::mouseClick(ok, Qt::LeftButton);
    } else {
        box->reject();
    }
}

} // namespace orvex::test
