// How the device commands talk to the technician: message boxes, the modal general dialogs and the
// two file dialogs. Each is a replaceable function, so tests answer them without any modal loop;
// defaultCommandUi() gives the program's real windows.
#pragma once

#include "dialogs/message_box.h"
#include "dialogs/save_file_chooser.h"

#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

namespace orvex::main {

struct OpenFileRequest {
    QString title;
    QString nameFilters; // Qt name filters separated by ";;"
};

struct CommandUi {
    // Shows `text` with one button per entry of `buttons` and `detail` (the reason, if any) below
    // it; the index of the button clicked, or -1 when the box was closed without one.
    std::function<int(QWidget* parent, dialogs::MessageKind kind, const QString& text,
                      const QStringList& buttons, const QString& detail)>
        ask;
    // Shows a prepared dialog modally; its result (QDialog::Accepted or QDialog::Rejected).
    std::function<int(QDialog& dialog)> runModal;
    // The file to save to; empty when the technician cancels. Asks before replacing a file.
    dialogs::SaveFileChooser chooseSaveFile;
    // An existing file to open; empty when the technician cancels.
    std::function<QString(QWidget* parent, const OpenFileRequest& request)> chooseOpenFile;
};

// The program's message boxes ("Cancel" or a lone OK answers Escape and the close box), exec() for the
// dialogs, the program's save dialog and an open dialog.
CommandUi defaultCommandUi();

} // namespace orvex::main
