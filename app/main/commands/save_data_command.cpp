/*
 * Saves a data set to a file the technician picks, with the current display standing for the set
 * to save. MenuClick remembers the old display and switches to the chosen one, ButtonClick keeps
 * what is already shown, and both post the same request. Serve derives the data set from the
 * current display, so that display must not change between the post and the body. A cancelled
 * dialog or a failed save also ends in restoreDisplay, which brings the remembered display back.
 */
#include "main/commands/save_data_command.h"

#include "link/electronics_link.h"
#include "main/commands/command_context.h"
#include "main/commands/command_texts.h"
#include "main/commands/data_file_dialogs.h"

#include <exception>

namespace orvex::main {

namespace {

bool isDataDisplay(core::DisplayMode display) {
    const int value = static_cast<int>(display);
    // Display modes 0 to kDataSetCount - 1 share their numbers with the data sets, which is what
    // makes the casts between the two enums valid. On other displays Serve opens no dialog.
    return value >= 0 && value < link::kDataSetCount;
}

} // namespace

void SaveDataCommand::MenuClick(link::DataSet dataSet) {
    CommandHost& host = c_.host();
    if (!host.demoMode()) {
        host.EnableCommandControls(false);
    }
    host.setCommandPending(true);
    // Must come before the switch to the new display, or the display to return to would be the
    // data set's own.
    host.setPreviousDisplay(host.currentDisplay());
    host.setCurrentDisplay(static_cast<core::DisplayMode>(static_cast<int>(dataSet)));
    host.PostRequest(ReadWriteRequest::SaveData, request_delay::kSaveData);
}

void SaveDataCommand::ButtonClick() {
    CommandHost& host = c_.host();
    host.setCommandPending(true);
    // The display does not change here, but restoreDisplay goes back to previousDisplay, and an
    // older value would take the technician elsewhere.
    host.setPreviousDisplay(host.currentDisplay());
    host.PostRequest(ReadWriteRequest::SaveData, request_delay::kSaveData);
}

void SaveDataCommand::Serve() {
    CommandHost& host = c_.host();
    const core::DisplayMode display = host.currentDisplay();
    if (isDataDisplay(display)) {
        const auto dataSet = static_cast<link::DataSet>(static_cast<int>(display));
        const QString path = c_.ui().chooseSaveFile(c_.parent(), saveDialogFor(dataSet));
        if (!path.isEmpty()) {
            c_.setBusy(true);
            bool saved = false;
            QString reason;
            try {
                saved = save(dataSet, path);
            } catch (const std::exception& error) {
                saved = false; // the savers replace a file only when complete: nothing was lost
                reason = QString::fromLocal8Bit(error.what());
            }
            if (!saved) {
                c_.setBusy(false);
                c_.reportError(QString::fromLatin1(command_text::kSaveFailed), reason);
            }
        }
    }
    restoreDisplay();
}

bool SaveDataCommand::save(link::DataSet dataSet, const QString& path) {
    CommandHost& host = c_.host();
    link::ElectronicsLink& link = host.link();
    const DataUnits units = host.savedUnits(dataSet);
    switch (dataSet) {
    case link::DataSet::SetupStatus:
        return link.SaveSetupStatus(path, units.units, units.unitsPerCount, units.interpolationScale);
    case link::DataSet::EncoderSignal:
        // The encoder signal is saved without units; the other three data sets pass them on.
        return link.SaveEncoderSignal(path);
    case link::DataSet::SignalStrength:
        return link.SaveSignalStrength(path, units.units, units.unitsPerCount, units.interpolationScale);
    case link::DataSet::PositionVelocity:
        break;
    }
    return link.SavePositionVelocity(path, units.units, units.unitsPerCount, units.interpolationScale);
}

// Back to the display the technician was looking at, and its acquisition restarts. Done once, also
// after a failed save.
void SaveDataCommand::restoreDisplay() {
    CommandHost& host = c_.host();
    if (!host.demoMode()) {
        host.EnableCommandControls(true);
    }
    c_.setBusy(false);
    // FormActivate and ApplyViewState work on the current display, so it is set back before they
    // run.
    host.setCurrentDisplay(host.previousDisplay());
    host.FormActivate();
    host.ApplyViewState();
}

} // namespace orvex::main
