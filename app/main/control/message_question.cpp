#include "main/control/message_question.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>

namespace orvex {

namespace {

// QMessageBox refuses its close box when none of its buttons can stand for "cancel"; this one closes
// and reports that no button was clicked.
class ClosableMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void closeEvent(QCloseEvent* event) override { QDialog::closeEvent(event); }
};

QMessageBox::Icon iconFor(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QString messageCaption(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning:
        return QStringLiteral("Warning");
    case MessageKind::Confirmation:
        return QStringLiteral("Confirmation");
    case MessageKind::Information:
        return QStringLiteral("Information");
    case MessageKind::Error:
        return QStringLiteral("Error");
    }
    return {};
}

int askMessage(QWidget* parent, MessageKind kind, const QString& text, const QStringList& buttons,
               Qt::WindowModality modality, const QString& detail) {
    ClosableMessageBox box(iconFor(kind), messageCaption(kind), text, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("MessageQuestion"));
    box.setInformativeText(detail);
    box.setWindowModality(parent != nullptr ? modality : Qt::ApplicationModal);
    QList<QPushButton*> pushButtons;
    for (const QString& caption : buttons) {
        // ActionRole for all: no button is taken as the escape button, so Escape does nothing and the
        // close box means "no answer".
        QPushButton* button = box.addButton(caption, QMessageBox::ActionRole);
        button->setObjectName(caption);
        pushButtons.append(button);
    }
    if (!pushButtons.isEmpty()) {
        box.setDefaultButton(pushButtons.first());
    }
    box.exec();
    return static_cast<int>(pushButtons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
}

} // namespace orvex
