// Answers the modal message boxes that a test's actions open, as a user would: notes the title, text
// and icon of each one and clicks its OK button.
#pragma once

#include "support/modal_deadline.h"

#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <vector>

namespace orvex::test {

struct CaughtMessage {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

class MessageCatcher {
public:
    MessageCatcher();
    ~MessageCatcher();
    MessageCatcher(const MessageCatcher&) = delete;
    MessageCatcher& operator=(const MessageCatcher&) = delete;

    const std::vector<CaughtMessage>& messages() const { return messages_; }
    void clear() { messages_.clear(); }

private:
    void look();

    QTimer timer_;
    std::vector<CaughtMessage> messages_;
    ModalDeadline deadline_; // any modal window left open fails the test instead of hanging it
};

} // namespace orvex::test
