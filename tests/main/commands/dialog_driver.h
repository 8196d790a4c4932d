// Works the program's modal dialogs as the technician would: it watches for the next visible
// window of a kind and, once, does what the test scripted with it (type, choose, click OK). A
// modal window that stays open past the deadline fails the test and is closed.
#pragma once

#include "support/modal_deadline.h"

#include <QApplication>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace orvex::test {

class DialogDriver : public QObject {
public:
    DialogDriver();

    // The next visible top-level window of type W gets `act`.
    template <typename W>
    void onNext(std::function<void(W&)> act) {
        steps_.append([act](QWidget* widget) {
            auto* window = qobject_cast<W*>(widget);
            if (window == nullptr) {
                return false;
            }
            act(*window);
            return true;
        });
    }

    int pending() const { return static_cast<int>(steps_.size()); }

    // Clicks the push button of `window` named `objectName` (e.g. "OKBtn").
    static void clickButton(QWidget& window, const char* objectName);

private:
    void poll();

    QTimer timer_;
    QList<std::function<bool(QWidget*)>> steps_;
    ModalDeadline deadline_;
};

} // namespace orvex::test
