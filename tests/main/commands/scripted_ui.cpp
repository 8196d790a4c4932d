/*
 * Supplies the device commands' question functions from queued answers, so no dialog runs. Each
 * call records its question before answering, and an empty queue gives the cancelling answer and
 * raises the unscripted count.
 */
#include "scripted_ui.h"

using namespace orvex::dialogs;
using namespace orvex::main;

namespace orvex::test {

// The functions capture this object, so it must outlive them.
CommandUi ScriptedUi::ui() {
    CommandUi ui;
    ui.ask = [this](QWidget*, MessageKind kind, const QString& text, const QStringList& buttons,
                    const QString& detail) {
        messages.append({kind, text, buttons, detail});
        if (messageAnswers.isEmpty()) {
            ++unscripted;
            return static_cast<int>(buttons.size()) - 1;
        }
        return messageAnswers.takeFirst();
    };
    ui.runModal = [this](QDialog& dialog) {
        ++dialogsShown;
        if (dialogAnswers.isEmpty()) {
            ++unscripted;
            return static_cast<int>(QDialog::Rejected);
        }
        // Taken off the queue before fill runs, so fill may queue further answers.
        DialogAnswer answer = dialogAnswers.takeFirst();
        if (answer.fill) {
            answer.fill(dialog);
        }
        return answer.result;
    };
    ui.chooseSaveFile = [this](QWidget*, const SaveFileRequest& request) {
        saveRequests.append(request);
        return savePath;
    };
    ui.chooseOpenFile = [this](QWidget*, const OpenFileRequest& request) {
        openRequests.append(request);
        return openPath;
    };
    return ui;
}

} // namespace orvex::test
