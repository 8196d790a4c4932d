// The questions of the search, the communication failure and the program's end, with their exact
// texts. Each asks again when its box is closed without a button.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace orvex::main {

extern const char kCannotDetectText[];
extern const char kCommunicationErrorText[];
extern const char kCloseProgramText[];

enum class NoElectronicsAnswer { Retry, Ignore };
enum class CommunicationErrorAnswer { Yes, No, All };

// Retry, Ignore and Help; Help runs `help` and asks again. `reason`, one line found by the search
// (e.g. "COM3 (/dev/ttyUSB0) is in use by another program"), is shown below the question's text.
NoElectronicsAnswer askCannotDetect(QWidget* parent, const std::function<void()>& help,
                                    const QString& reason = {});

// Yes, No, All and, when `help` is set, Help (which runs it and asks again).
CommunicationErrorAnswer askCommunicationError(QWidget* parent, const std::function<void()>& help);

// Clicks Yes on the communication-error question that `parent` shows, exactly as the technician
// would, so it answers through the button's own path. False when the question is not up.
bool answerCommunicationErrorWithYes(QWidget* parent);

// Yes and No; true for Yes. Closing the box counts as No.
bool askCloseProgram(QWidget* parent);

} // namespace orvex::main
