#include "main/commands/engineering_commands.h"

#include "dialogs/engineering_display.h"
#include "dialogs/radio_dialog.h"
#include "link/electronics_link.h"
#include "main/commands/command_context.h"
#include "main/commands/command_texts.h"

namespace orvex::main {

namespace {

constexpr int kEnableItem = 0;
constexpr int kDisableItem = 1;
constexpr std::uint32_t kRegisterWordMask = 0x00FFFFFF; // register byte and data

} // namespace

void EngineeringCommands::SetupClick() {
    CommandHost& host = c_.host();
    const CommandDialogs& dialogs = host.dialogs();
    if (dialogs.radio != nullptr) {
        // Disable is offered as the choice every time, whatever the buttons are now.
        dialogs.radio->Prepare(QString::fromLatin1(command_text::kEngineeringCaption),
                               QString::fromLatin1(command_text::kEngineeringWarning),
                               {QString::fromLatin1(command_text::kEnableEngineeringWrite),
                                QString::fromLatin1(command_text::kDisableEngineeringWrite)},
                               kDisableItem);
        if (c_.ui().runModal(*dialogs.radio) == QDialog::Accepted && dialogs.engineering != nullptr) {
            dialogs.engineering->SetWriteEnabled(dialogs.radio->itemIndex() == kEnableItem);
        }
    }
    host.FormActivate();
}

void EngineeringCommands::WriteRequested(std::uint32_t registerWord) {
    registerWord_ = registerWord & kRegisterWordMask;
    c_.host().PostRequest(ReadWriteRequest::EngineeringWrite, request_delay::kEngineeringWrite);
}

void EngineeringCommands::ServeWrite() {
    CommandHost& host = c_.host();
    if (!host.link().WriteRegisterWord(static_cast<std::int32_t>(registerWord_))) {
        host.HandleCommunicationError();
        return;
    }
    // Any register may have been written, the interpolation and frequency among them. A failed read
    // is left to the read-all thread, which finds out at once whether the electronics still answer.
    c_.rereadInterpolationAndFrequency();
    host.ApplyViewState(); // the read-all thread shows what was written
}

} // namespace orvex::main
