// A deadline for tests that work the program's modal windows. A modal dialog or message box runs
// its own event loop: if a scripted step misses it, or acts on it without closing it, the test
// would wait in that loop forever. The deadline watches the topmost modal window; once one has
// stayed open for `limit`, the test fails and every modal window is closed, so the modal loops
// return and the test ends with its failures instead of hanging. Should the program then keep
// opening modal windows (a question that asks again when it is closed), the test program ends.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace orvex::test {

// Far longer than any scripted answer takes, even on a busy machine under the sanitizers.
inline constexpr std::chrono::milliseconds kModalDeadline{20000};

class ModalDeadline : public QObject {
public:
    explicit ModalDeadline(std::chrono::milliseconds limit = kModalDeadline) : limit_(limit) {
        timer_.setInterval(50);
        connect(&timer_, &QTimer::timeout, this, &ModalDeadline::check);
        timer_.start();
    }

    // True once a modal window outlived the deadline (the test has failed then).
    bool expired() const { return expired_; }

    // Closes every modal window, innermost first: rejected when it is a dialog, hidden when it
    // refuses. Returns how many were closed.
    static int closeEveryModal() {
        int closed = 0;
        for (; closed < 64; ++closed) { // a modal that cannot be closed must not loop forever
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) {
                break;
            }
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            } else {
                modal->close();
            }
            if (QApplication::activeModalWidget() == modal) {
                modal->hide();
            }
        }
        return closed;
    }

private:
    void check() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            watched_ = nullptr;
            expiredFor_.start(); // closing worked: only modal windows seen at every look count
            return;
        }
        if (modal != watched_) {
            watched_ = modal;
            openFor_.start();
        }
        if (!expired_) {
            if (openFor_.elapsed() < limit_.count()) {
                return;
            }
            expired_ = true;
            expiredFor_.start();
            ADD_FAILURE() << "the modal window \"" << modal->windowTitle().toStdString() << "\" ("
                          << modal->metaObject()->className() << ") was still open after " << limit_.count()
                          << " ms; every modal window is closed now";
        } else if (expiredFor_.elapsed() > limit_.count()) { // one modal after the other, all along
            std::fprintf(stderr, "modal windows kept opening after the deadline: the test program ends\n");
            std::fflush(stderr);
            std::abort();
        }
        closeEveryModal();
    }

    std::chrono::milliseconds limit_;
    QTimer timer_;
    QPointer<QWidget> watched_;
    QElapsedTimer openFor_;
    QElapsedTimer expiredFor_;
    bool expired_ = false;
};

} // namespace orvex::test
