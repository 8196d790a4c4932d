/*
 * Puts up the program's three fixed questions and turns the index of the clicked button into an
 * answer. The order of the labels in each button list is therefore a contract with the case
 * numbers below it. The two connection questions loop until a button with an answer is clicked, so
 * their callers need no "no answer" branch, while the close question asks once. The automatic Yes
 * comes from the side: it finds the open box by its text and clicks its button while
 * askCommunicationError still waits for the result.
 */
#include "main/control/connection_questions.h"

#include "dialogs/message_box.h"

#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace orvex::main {

const char kCannotDetectText[] =
    "Cannot Detect Orvex Electronics. Please Verify that Orvex Electronics are connected to COM Port of the "
    "computer and that the power LED for the electronics is on.  Click 'retry' to atempt to connect to "
    "electronics or 'ignore' to start the software in Demo Mode.";

const char kCommunicationErrorText[] =
    "Error communicating with Orvex Electronics. Please check connections and click 'Yes' to try "
    "reconnecting "
    "on current COM port, click 'All' to restart data collection and search all COM ports, or 'NO' to resume "
    "using the program in Demo Mode";

const char kCloseProgramText[] = "Close Orvex Software? ";

NoElectronicsAnswer askCannotDetect(QWidget* parent, const std::function<void()>& help,
                                    const QString& reason) {
    // Help is offered here even when `help` is empty; clicking it then merely brings the question
    // up again.
    const QStringList buttons{QStringLiteral("Retry"), QStringLiteral("Ignore"), QStringLiteral("Help")};
    for (;;) {
        switch (dialogs::askMessage(parent, dialogs::MessageKind::Warning,
                                    QString::fromLatin1(kCannotDetectText), buttons, Qt::WindowModal,
                                    reason)) {
        case 0:
            return NoElectronicsAnswer::Retry;
        case 1:
            return NoElectronicsAnswer::Ignore;
        case 2:
            if (help) {
                help();
            }
            break;
        default:
            break; // closed: ask again
        }
    }
}

CommunicationErrorAnswer askCommunicationError(QWidget* parent, const std::function<void()>& help) {
    QStringList buttons{QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("All")};
    // Help goes last so that Yes, No and All keep the indices 0, 1 and 2 whether or not it is
    // offered.
    if (help) {
        buttons.append(QStringLiteral("Help"));
    }
    for (;;) {
        switch (dialogs::askMessage(parent, dialogs::MessageKind::Warning,
                                    QString::fromLatin1(kCommunicationErrorText), buttons,
                                    help ? Qt::WindowModal : Qt::ApplicationModal)) {
        case 0:
            return CommunicationErrorAnswer::Yes;
        case 1:
            return CommunicationErrorAnswer::No;
        case 2:
            return CommunicationErrorAnswer::All;
        // Index 3 exists only when Help was appended, so `help` is known to be callable here.
        case 3:
            help();
            break;
        default:
            break; // closed: ask again
        }
    }
}

bool answerCommunicationErrorWithYes(QWidget* parent) {
    if (parent == nullptr) {
        return false;
    }
    const QString question = QString::fromLatin1(kCommunicationErrorText);
    for (QMessageBox* box : parent->findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly)) {
        // The whole text identifies the box, so the question must be shown with
        // kCommunicationErrorText unaltered and as a direct child of `parent`.
        if (box->isVisible() && box->text() == question) {
            // Looked up by object name, not by label: the button must carry the object name "Yes".
            if (auto* yes = box->findChild<QPushButton*>(QStringLiteral("Yes"))) {
                yes->click();
                return true;
            }
        }
    }
    return false;
}

bool askCloseProgram(QWidget* parent) {
    return dialogs::askMessage(parent, dialogs::MessageKind::Confirmation,
                               QString::fromLatin1(kCloseProgramText),
                               {QStringLiteral("Yes"), QStringLiteral("No")}) == 0;
}

} // namespace orvex::main
