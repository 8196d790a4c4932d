#include "main/commands/command_ui.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace orvex {

namespace {

QMessageBox::Icon iconFor(CommandMessageKind kind) {
    switch (kind) {
    case CommandMessageKind::Warning:
        return QMessageBox::Warning;
    case CommandMessageKind::Information:
        return QMessageBox::Information;
    case CommandMessageKind::Error:
        break;
    }
    return QMessageBox::Critical;
}

int askWithMessageBox(QWidget* parent, CommandMessageKind kind, const QString& text,
                      const QStringList& buttons) {
    QMessageBox box(iconFor(kind), commandMessageCaption(kind), text, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("CommandMessage"));
    QList<QPushButton*> pushButtons;
    for (const QString& caption : buttons) {
        // "Cancel" is what Escape and the close box mean; a box with OK alone closes with OK.
        const auto role =
            caption == QStringLiteral("Cancel") ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        QPushButton* button = box.addButton(caption, role);
        button->setObjectName(caption);
        pushButtons.append(button);
    }
    if (!pushButtons.isEmpty()) {
        box.setDefaultButton(pushButtons.first());
    }
    box.exec();
    return static_cast<int>(pushButtons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
}

QString runOpenDialog(QWidget* parent, const OpenFileRequest& request) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setWindowTitle(request.title);
    dialog.setNameFilters(request.nameFilters.split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedFiles().value(0);
}

} // namespace

QString commandMessageCaption(CommandMessageKind kind) {
    switch (kind) {
    case CommandMessageKind::Warning:
        return QStringLiteral("Warning");
    case CommandMessageKind::Information:
        return QStringLiteral("Information");
    case CommandMessageKind::Error:
        break;
    }
    return QStringLiteral("Error");
}

CommandUi defaultCommandUi() {
    CommandUi ui;
    ui.ask = askWithMessageBox;
    ui.runModal = [](QDialog& dialog) { return dialog.exec(); };
    ui.chooseSaveFile = runSaveDialog;
    ui.chooseOpenFile = runOpenDialog;
    return ui;
}

} // namespace orvex
