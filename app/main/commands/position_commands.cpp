/*
 * Asks for confirmation before centring the index or zeroing the counter, then posts a request
 * whose Serve half talks to the electronics. Reset Position skips both steps and makes its
 * requests on the link directly. The class keeps nothing between the halves, so each Serve works
 * from the host alone.
 */
#include "main/commands/position_commands.h"

#include "eval/status/status_evaluator.h"
#include "link/electronics_link.h"
#include "main/commands/command_context.h"
#include "main/commands/command_texts.h"

namespace orvex::main {

void PositionCommands::CenterIndexClick() {
    if (!c_.confirm(QString::fromLatin1(command_text::kCenterIndexWarning))) {
        return;
    }
    c_.host().setCommandPending(true);
    c_.host().PostRequest(ReadWriteRequest::CenterIndex, request_delay::kCenterIndex);
}

void PositionCommands::ServeCenterIndex() {
    CommandHost& host = c_.host();
    // The evaluator is told only after this step succeeded, so a failed start does not reach
    // startIndexCentring.
    if (!host.link().StartIndexCentring()) {
        host.HandleCommunicationError();
        return;
    }
    // The status evaluation follows the centring from here until the index shows as centred.
    host.evaluator().startIndexCentring();
    host.CommonTail();
}

void PositionCommands::ResetPositionClick() {
    // Only flags the running status thread reads: no request, no wait.
    link::ElectronicsLink& link = c_.host().link();
    link.RequestPositionZero();
    link.RequestRescale();
}

void PositionCommands::ZeroPositionClick() {
    if (!c_.confirm(QString::fromLatin1(command_text::kZeroPositionWarning))) {
        return;
    }
    c_.host().setCommandPending(true);
    c_.host().PostRequest(ReadWriteRequest::ZeroHardwareCounter, request_delay::kZeroHardwareCounter);
}

void PositionCommands::ServeZeroHardwareCounter() {
    CommandHost& host = c_.host();
    link::ElectronicsLink& link = host.link();
    // The rescale and the position zero are requested only once the counter has been zeroed; on
    // failure the body ends before both.
    if (!link.ZeroPositionCounter()) {
        host.HandleCommunicationError();
        return;
    }
    link.RequestRescale();
    link.RequestPositionZero();
    host.CommonTail();
}

} // namespace orvex::main
