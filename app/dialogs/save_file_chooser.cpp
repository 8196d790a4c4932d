/*
 * Turns a request into a modal Qt save dialog built anew for each call, and the user's answer into
 * one path; a cancelled dialog yields an empty string.
 */
#include "dialogs/save_file_chooser.h"

#include <QFileDialog>
#include <QStringList>

namespace orvex::dialogs {

void configureSaveDialog(QFileDialog& dialog, const SaveFileRequest& request) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!request.title.isEmpty()) {
        dialog.setWindowTitle(request.title);
    }
    dialog.setNameFilters(request.nameFilters.split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    dialog.setDefaultSuffix(request.defaultSuffix);
}

QString runSaveDialog(QWidget* parent, const SaveFileRequest& request) {
    QFileDialog dialog(parent);
    configureSaveDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    // value(0) gives an empty string where indexing an empty list would be undefined.
    return dialog.selectedFiles().value(0);
}

} // namespace orvex::dialogs
