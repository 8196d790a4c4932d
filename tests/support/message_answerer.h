// Answers the program's message boxes as a technician would: it watches for the next box, notes its
// text and buttons, and clicks the button the test scripted (or closes the box with its close box).
#pragma once

#include "support/modal_deadline.h"

#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <functional>

namespace orvex::test {

struct SeenMessage {
    QString caption;
    QString text;
    QString detail; // the line below the text, if any
    QStringList buttons;
    QString answer; // the button clicked; empty when the box was closed (or closed by itself)
};

// A scripted answer: the caption of the button to click, or kCloseBox.
inline const QString kCloseBox = QStringLiteral("<close>");

class MessageAnswerer : public QObject {
public:
    MessageAnswerer();

    // Answers, in order, for the next boxes. A step may also run code first (e.g. bring the
    // simulated electronics back before "Yes" is clicked).
    void answer(const QString& button, std::function<void()> before = {});
    void answerAll(const QStringList& buttons);
    // The next box is noted and left standing, as with nobody at the keyboard, for the program to
    // close by itself; once it has stood for `standing`, `button` is clicked. The steps after it
    // wait until it has gone.
    void leaveStanding(std::chrono::milliseconds standing, const QString& button);

    const QList<SeenMessage>& seen() const { return seen_; }
    // Boxes that came when no answer was scripted (answered with No, Ignore or the last button, so
    // that a test fails instead of hanging).
    const QList<SeenMessage>& unexpected() const { return unexpected_; }
    int pendingAnswers() const { return static_cast<int>(script_.size()); }

private:
    struct Step {
        QString button;
        std::function<void()> before;
        std::chrono::milliseconds standing{0};
    };
    void poll();
    // True while the box left standing is up (clicking its button once it has stood long enough).
    bool keepStanding();

    QTimer timer_;
    QList<Step> script_;
    QList<SeenMessage> seen_;
    QList<SeenMessage> unexpected_;
    QPointer<QMessageBox> standing_;
    Step standingStep_;
    qsizetype standingSeen_ = -1; // its entry in seen_
    QElapsedTimer standingSince_;
    ModalDeadline deadline_; // any modal window left open fails the test instead of hanging it
};

} // namespace orvex::test
