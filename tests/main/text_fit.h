// Whether the texts of a window fit their controls: every shown label, radio button, check box, push
// button, speed button and group box title is measured in its own font (plus what the style draws
// around a button's text) and compared with the room the control gives it.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace orvex::test {

// One line per text that does not fit: "<window>/<control> "<text>": needs W x H, has W x H".
// `speedButtonHighlight`: the font a speed button takes while the mouse is over it; its caption
// must fit in that font as well.
QStringList textMisfits(const QWidget& window, const std::optional<QFont>& speedButtonHighlight = {});

} // namespace orvex::test
