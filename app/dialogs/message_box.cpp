#include "dialogs/message_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <optional>

namespace orvex::dialogs {

namespace {

// QMessageBox refuses its close box when none of its buttons can stand for "cancel"; a box that
// gives no answer closes and reports that no button was clicked.
class MessageBox : public QMessageBox {
public:
    MessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text, MessageEscape escape,
               QWidget* parent)
        : QMessageBox(icon, caption, text, QMessageBox::NoButton, parent), escape_(escape) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        if (escape_ == MessageEscape::NoAnswer) {
            QDialog::closeEvent(event);
        } else {
            QMessageBox::closeEvent(event);
        }
    }

private:
    MessageEscape escape_;
};

const char kUsableBesideQuestions[] = "orvexUsableBesideQuestions";

// The marked windows that are open come to the front above the box once it is active: a window
// manager raises a new box together with the main window it belongs to, so anything raised before
// that ends up beneath them. They are windows of their own, so a window-modal box does not block them.
class BesideQuestion : public QObject {
public:
    explicit BesideQuestion(QMessageBox& box) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != &box && window->isVisible() && window->property(kUsableBesideQuestions).toBool()) {
                windows_.append(window);
            }
        }
        if (!windows_.isEmpty()) {
            box.installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate) {
            watched->removeEventFilter(this); // once: the technician may go back to the box
            for (const QPointer<QWidget>& window : windows_) {
                if (window != nullptr && window->isVisible()) {
                    window->raise();
                    window->activateWindow();
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QPointer<QWidget>> windows_;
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

QMessageBox::ButtonRole roleOf(const QString& caption, MessageEscape escape) {
    if (escape == MessageEscape::NoAnswer) {
        // No button is taken as the escape button: Escape does nothing and the close box means
        // "no answer".
        return QMessageBox::ActionRole;
    }
    // "Cancel" is what Escape and the close box mean; a box with OK alone closes with OK.
    return caption == QStringLiteral("Cancel") ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
}

} // namespace

void markUsableBesideQuestions(QWidget& window) {
    window.setProperty(kUsableBesideQuestions, true);
}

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
               Qt::WindowModality modality, const QString& detail, MessageEscape escape) {
    MessageBox box(iconFor(kind), messageCaption(kind), text, escape, parent);
    box.setObjectName(QStringLiteral("Message"));
    box.setInformativeText(detail);
    box.setWindowModality(parent != nullptr ? modality : Qt::ApplicationModal);
    QList<QPushButton*> pushButtons;
    for (const QString& caption : buttons) {
        QPushButton* button = box.addButton(caption, roleOf(caption, escape));
        button->setObjectName(caption);
        pushButtons.append(button);
    }
    if (!pushButtons.isEmpty()) {
        box.setDefaultButton(pushButtons.first());
    }
    std::optional<BesideQuestion> beside;
    if (buttons.contains(QStringLiteral("Help"))) {
        beside.emplace(box);
    }
    box.exec();
    return static_cast<int>(pushButtons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
}

} // namespace orvex::dialogs
