// Answers the modal message boxes that a test's actions open: records the title, text and icon of
// each one and presses its OK button, as the user would.
#pragma once

#include "support/modal_deadline.h"

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <vector>

namespace orvex::test {

struct SeenMessage {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

class MessageBoxWatcher : public QObject {
    Q_OBJECT
public:
    MessageBoxWatcher();

    const std::vector<SeenMessage>& seen() const { return seen_; }
    void clear() { seen_.clear(); }

private:
    void answer();

    QTimer timer_;
    std::vector<SeenMessage> seen_;
    ModalDeadline deadline_; // any modal window left open fails the test instead of hanging it
};

} // namespace orvex::test
