// The OK and Cancel buttons of the general dialogs, centred in a row under their contents.
#pragma once

class QDialog;
class QHBoxLayout;

namespace orvex::dialogs {

// OK ("OKBtn", the default button: Enter) accepts the dialog, Cancel ("CancelBtn", like Escape)
// rejects it. The row is for the dialog's own layout.
QHBoxLayout* makeOkCancelRow(QDialog& dialog);

} // namespace orvex::dialogs
