/*
 * Supplies the real windows behind the replaceable dialog functions, adapting each library or
 * program dialog to the signature the commands call.
 */
#include "main/commands/command_ui.h"

#include <QDialog>
#include <QFileDialog>

namespace orvex::main {

namespace {

QString runOpenDialog(QWidget* parent, const OpenFileRequest& request) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setWindowTitle(request.title);
    // Qt takes the filters as a list, so the joined text is cut at ";;"; a trailing separator adds
    // no blank filter.
    dialog.setNameFilters(request.nameFilters.split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedFiles().value(0);
}

} // namespace

CommandUi defaultCommandUi() {
    CommandUi ui;
    ui.ask = [](QWidget* parent, dialogs::MessageKind kind, const QString& text, const QStringList& buttons,
                const QString& detail) {
        // Modality and the Escape answer are not parameters of ask, so they are fixed here for all
        // commands.
        return dialogs::askMessage(parent, kind, text, buttons, Qt::ApplicationModal, detail,
                                   dialogs::MessageEscape::Cancel);
    };
    ui.runModal = [](QDialog& dialog) { return dialog.exec(); };
    ui.chooseSaveFile = dialogs::runSaveDialog;
    ui.chooseOpenFile = runOpenDialog;
    return ui;
}

} // namespace orvex::main
