// The question "save to which file?" as a replaceable function: the windows ask through it, the
// program answers with a file dialog that asks before replacing an existing file, and tests answer
// without any dialog.
#pragma once

#include <QString>
#include <functional>

class QFileDialog;
class QWidget;

namespace orvex::dialogs {

struct SaveFileRequest {
    QString title;         // empty: the dialog's own title
    QString nameFilters;   // Qt name filters separated by ";;", e.g. "Text (*.txt);;All Files (*)"
    QString defaultSuffix; // added to a name typed without one, e.g. "txt"
};

// Returns the chosen path, or an empty string when the user cancels.
using SaveFileChooser = std::function<QString(QWidget* parent, const SaveFileRequest& request)>;

// Sets up a save dialog for the request: save mode, title, filters, default suffix, and the
// question before an existing file is replaced.
void configureSaveDialog(QFileDialog& dialog, const SaveFileRequest& request);

// The program's chooser: a modal save dialog configured as above.
QString runSaveDialog(QWidget* parent, const SaveFileRequest& request);

} // namespace orvex::dialogs
