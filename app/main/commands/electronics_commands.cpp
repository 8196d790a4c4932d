#include "main/commands/electronics_commands.h"

#include "dialogs/info_form.h"
#include "link/electronics_link.h"
#include "main/commands/command_context.h"
#include "main/commands/command_texts.h"

namespace orvex::main {

void ElectronicsCommands::SoftwareResetClick() {
    if (!c_.confirm(QString::fromLatin1(command_text::kSoftwareResetWarning))) {
        return;
    }
    c_.host().setCommandPending(true);
    c_.host().PostRequest(ReadWriteRequest::ResetElectronics, request_delay::kResetElectronics);
    c_.setBusy(true);
}

void ElectronicsCommands::ServeResetElectronics() {
    CommandHost& host = c_.host();
    link::ElectronicsLink& link = host.link();
    // Without a good sync nothing is sent and nothing is reported: the status thread that starts
    // next finds out whether the electronics still answer.
    link.SoftwareReset();
    c_.setBusy(false);
    link.RequestRescale();
    link.RequestPositionZero();
    if (!host.demoMode()) {
        link.ReadPositionReference();
        // The electronics start again at their power-on interpolation and frequency. A failed read
        // is left to the status thread that starts next, as for the reset itself.
        c_.rereadInterpolationAndFrequency();
    }
    host.CommonTail();
}

void ElectronicsCommands::ShowInfoClick() {
    c_.host().setCommandPending(true);
    c_.host().PostRequest(ReadWriteRequest::ShowInfo, request_delay::kShowInfo);
}

void ElectronicsCommands::ServeShowInfo() {
    CommandHost& host = c_.host();
    link::ElectronicsLink& link = host.link();
    dialogs::ElectronicsInformation information;
    if (!link.ReadInformation(information.controllerVersion, information.versionRegister,
                              information.powerOnTime, information.powerOnCycles)) {
        host.HandleCommunicationError();
        return;
    }
    information.electronicsType = host.electronicsType();
    information.baudRate = link.BaudRate();
    information.portNumber = link.PortNumber();
    information.droppedRecords = link.DroppedRecords();
    if (dialogs::TInfoForm* info = host.dialogs().info) {
        info->ShowInformation(information);
    }
    host.CommonTail();
}

} // namespace orvex::main
