/*
 * Polls with a timer, since a modal box holds up the code that opened it while its own event loop
 * still delivers timeouts.
 */
#include "message_box_watcher.h"

#include <QAbstractButton>
#include <QApplication>

namespace orvex::test {

MessageBoxWatcher::MessageBoxWatcher() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &MessageBoxWatcher::answer);
    timer_.start();
}

void MessageBoxWatcher::answer() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
        return;
    }
    // Recorded before the box is dismissed, while its texts can still be read.
    seen_.push_back({box->windowTitle(), box->text(), box->icon()});
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
        ok->click();
    } else {
        box->reject();
    }
}

} // namespace orvex::test
