/*
 * Clears one data set or all of them in two steps: Click checks and stores the target and posts a
 * request, then Serve does the clearing and refreshes the window.
 */
#include "main/commands/clear_buffers_command.h"

#include "link/electronics_link.h"
#include "main/commands/command_context.h"
#include "main/commands/command_texts.h"
#include "main/main_form.h"

#include <array>

namespace orvex::main {

void ClearBuffersCommand::Click(int clearTarget) {
    // Targets other than kAllBuffers are cast to DataSet in Serve, so their numbers must match
    // that enum.
    if (clearTarget < 0 || clearTarget > kAllBuffers) {
        return;
    }
    clearTarget_ = clearTarget;
    // commandPending stays as it is.
    c_.host().PostRequest(ReadWriteRequest::ClearBuffers, request_delay::kClearBuffers);
}

void ClearBuffersCommand::Serve() {
    CommandHost& host = c_.host();
    link::ElectronicsLink& link = host.link();
    if (clearTarget_ == kAllBuffers) {
        constexpr std::array order{link::DataSet::SetupStatus, link::DataSet::EncoderSignal,
                                   link::DataSet::PositionVelocity, link::DataSet::SignalStrength};
        for (const link::DataSet dataSet : order) {
            link.ClearDataSet(dataSet);
        }
    } else {
        link.ClearDataSet(static_cast<link::DataSet>(clearTarget_));
    }
    // The test for kAllBuffers comes first, so that value is never cast to a DataSet.
    if (clearTarget_ == kAllBuffers ||
        link::displayOf(static_cast<link::DataSet>(clearTarget_)) == host.currentDisplay()) {
        host.form().showElapsedTime(QString::fromLatin1(command_text::kElapsedTimeCleared));
    }
    host.UpdateWindowTitle();
    host.ApplyViewState();
}

} // namespace orvex::main
