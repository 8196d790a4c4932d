// The program's message boxes: a text, the program's own buttons (left to right, the first one the
// default) and a caption and icon by kind. Every warning, question and report of the program is built
// here, so they all look and answer alike.
#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

class QWidget;

namespace orvex::dialogs {

enum class MessageKind { Warning, Confirmation, Information, Error };

// What Escape and the window's close box answer.
enum class MessageEscape {
    // No answer: the close box closes the box with none (-1) and Escape does nothing, so the program
    // can ask again (a box with a single button takes Escape as that button).
    NoAnswer,
    // The "Cancel" button, or the only button of a box that has one; otherwise the box stays open.
    Cancel,
};

// Marks a window (the help) as one to read while a question waits: whenever a box that offers Help
// is shown while the window is open, the window is kept above the box and takes the input, not
// blocked by it, until the box has gone. Otherwise a window manager raises the question with the main window
// it belongs to, over the window the technician opened to answer it.
void markUsableBesideQuestions(QWidget& window);

// The box's caption for its kind: "Warning", "Confirmation", "Information", "Error".
QString messageCaption(MessageKind kind);

// Shows `text` with one push button per entry of `buttons` and waits. Returns the index of the button
// clicked, or -1 when the box was closed without one. A question that offers Help is window-modal to
// `parent`, so the help window beside it stays usable. A `detail` is shown below the text, which
// stays as it is.
int askMessage(QWidget* parent, MessageKind kind, const QString& text, const QStringList& buttons,
               Qt::WindowModality modality = Qt::ApplicationModal, const QString& detail = {},
               MessageEscape escape = MessageEscape::NoAnswer);

} // namespace orvex::dialogs
