// Answers the device commands' questions from a script, without any modal loop, and records what
// was asked: message boxes (kind, text, buttons), dialogs shown, and the file dialogs' requests.
#pragma once

#include "main/commands/command_ui.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace orvex::test {

struct AskedMessage {
    orvex::dialogs::MessageKind kind = orvex::dialogs::MessageKind::Information;
    QString text;
    QStringList buttons;
    QString detail; // below the text: the reason, if any
};

class ScriptedUi {
public:
    // A message box answered with this button index (-1: closed with the close box).
    void answerMessage(int buttonIndex) { messageAnswers.append(buttonIndex); }
    // The next modal dialog: `fill` changes it as the technician would, then it ends with `result`.
    void answerDialog(int result, std::function<void(QDialog&)> fill = {}) {
        dialogAnswers.append({result, std::move(fill)});
    }

    // The functions to hand to DeviceCommands::setUi.
    orvex::main::CommandUi ui();

    QList<AskedMessage> messages;
    int dialogsShown = 0;
    QList<orvex::dialogs::SaveFileRequest> saveRequests;
    QList<orvex::main::OpenFileRequest> openRequests;
    QString savePath; // the answer of every save dialog ("" cancels)
    QString openPath; // the answer of every open dialog ("" cancels)
    // Questions that came with no scripted answer (answered with Cancel / the last button).
    int unscripted = 0;

private:
    struct DialogAnswer {
        int result = QDialog::Rejected;
        std::function<void(QDialog&)> fill;
    };
    QList<int> messageAnswers;
    QList<DialogAnswer> dialogAnswers;
};

} // namespace orvex::test
