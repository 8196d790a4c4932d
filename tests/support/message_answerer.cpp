/*
 * A timer tick every 20 ms looks through the application's top-level windows and deals with at
 * most one visible message box. It records the box, takes the next scripted step, or a fallback
 * once the script is empty, and then clicks, closes or leaves the box up. The ticks also arrive
 * inside a box's own modal event loop, which is how a blocked exec() gets its answer. A box left
 * standing holds back the script until it has gone.
 */
#include "support/message_answerer.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace orvex::test {

namespace {

constexpr int kPollMs = 20;

QPushButton* buttonNamed(QMessageBox& box, const QString& caption) {
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == caption) {
            return qobject_cast<QPushButton*>(button);
        }
    }
    return nullptr;
}

// The order of preference decides: Yes, No, Cancel gives No, while Retry, Cancel has none of the
// three and gives the last, Cancel.
QString fallbackAnswer(const QStringList& buttons) {
    for (const QString& safe : {QStringLiteral("No"), QStringLiteral("Ignore"), QStringLiteral("OK")}) {
        if (buttons.contains(safe)) {
            return safe;
        }
    }
    return buttons.isEmpty() ? QString() : buttons.last();
}

} // namespace

MessageAnswerer::MessageAnswerer() {
    timer_.setInterval(kPollMs);
    connect(&timer_, &QTimer::timeout, this, &MessageAnswerer::poll);
    timer_.start();
}

void MessageAnswerer::answer(const QString& button, std::function<void()> before) {
    script_.append(Step{button, std::move(before)});
}

void MessageAnswerer::answerAll(const QStringList& buttons) {
    for (const QString& button : buttons) {
        answer(button);
    }
}

void MessageAnswerer::leaveStanding(std::chrono::milliseconds standing, const QString& button) {
    script_.append(Step{button, {}, standing});
}

bool MessageAnswerer::keepStanding() {
    // The pointer turns null when the box is deleted, and a hidden box counts as gone too; poll()
    // then looks for the next box in the same tick.
    if (standing_ == nullptr || !standing_->isVisible()) {
        standing_ = nullptr;
        return false;
    }
    if (standingSince_.elapsed() >= standingStep_.standing.count()) {
        if (QPushButton* button = buttonNamed(*standing_, standingStep_.button)) {
            // The entry was recorded with an empty answer, which stays empty if the program closes
            // the box first.
            seen_[standingSeen_].answer = standingStep_.button;
            standing_ = nullptr;
            button->click();
        }
    }
    return true;
}

void MessageAnswerer::poll() {
    if (keepStanding()) {
        return; // the next step is for the box after the standing one
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box == nullptr || !box->isVisible()) {
            continue;
        }
        SeenMessage message;
        message.caption = box->windowTitle();
        message.text = box->text();
        message.detail = box->informativeText();
        for (QAbstractButton* button : box->buttons()) {
            message.buttons.append(button->text());
        }
        const bool scripted = !script_.isEmpty();
        Step step = scripted ? script_.takeFirst() : Step{fallbackAnswer(message.buttons), {}};
        if (step.before) {
            step.before();
        }
        const bool stands = step.standing.count() > 0;
        message.answer = step.button == kCloseBox || stands ? QString() : step.button;
        (scripted ? seen_ : unexpected_).append(message);
        if (stands) {
            standing_ = box;
            standingStep_ = step;
            // Only scripted steps carry a standing time, since the fallback step keeps the zero
            // default, so this box is the entry just appended to seen_.
            standingSeen_ = seen_.size() - 1;
            standingSince_.start();
        } else if (step.button == kCloseBox) {
            box->close();
        } else if (QPushButton* button = buttonNamed(*box, step.button)) {
            button->click();
        } else {
            // The scripted button is not offered: note it and get out of the box all the same.
            unexpected_.append(message);
            if (QPushButton* fallback = buttonNamed(*box, fallbackAnswer(message.buttons))) {
                fallback->click();
            }
        }
        return; // one box per tick: the next one is looked at once this one has gone
    }
}

} // namespace orvex::test
