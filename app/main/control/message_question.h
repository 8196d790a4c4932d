// A modal message box with the program's own buttons. Closing it with the window's close box (or
// Escape) gives no answer, so callers can ask again.
#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

class QWidget;

namespace orvex {

enum class MessageKind { Warning, Confirmation, Information, Error };

// The box's caption for its kind: "Warning", "Confirmation", "Information", "Error".
QString messageCaption(MessageKind kind);

// Shows `text` with one push button per entry of `buttons` (left to right) and waits. Returns the
// index of the button clicked, or -1 when the box was closed without one. A question that offers
// Help is window-modal to `parent`, so the help window beside it stays usable. A `detail` is shown
// below the text, which stays as it is.
int askMessage(QWidget* parent, MessageKind kind, const QString& text, const QStringList& buttons,
               Qt::WindowModality modality = Qt::ApplicationModal, const QString& detail = {});

} // namespace orvex
