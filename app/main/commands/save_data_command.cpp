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
    return value >= 0 && value < link::kDataSetCount;
}

} // namespace

void SaveDataCommand::MenuClick(link::DataSet dataSet) {
    CommandHost& host = c_.host();
    if (!host.demoMode()) {
        host.EnableCommandControls(false);
    }
    host.setCommandPending(true);
    host.setPreviousDisplay(host.currentDisplay());
    host.setCurrentDisplay(link::displayOf(dataSet));
    host.PostRequest(ReadWriteRequest::SaveData, request_delay::kSaveData);
}

void SaveDataCommand::ButtonClick() {
    CommandHost& host = c_.host();
    host.setCommandPending(true);
    host.setPreviousDisplay(host.currentDisplay());
    host.PostRequest(ReadWriteRequest::SaveData, request_delay::kSaveData);
}

void SaveDataCommand::Serve() {
    CommandHost& host = c_.host();
    const core::DisplayMode display = host.currentDisplay();
    if (isDataDisplay(display)) {
        const link::DataSet dataSet = link::dataSetShownBy(display);
        const QString path = c_.ui().chooseSaveFile(c_.parent(), saveDialogFor(dataSet));
        if (!path.isEmpty()) {
            c_.setBusy(true);
            try {
                save(dataSet, path);
            } catch (const std::exception& error) {
                // The savers replace a file only when complete: nothing was lost.
                c_.setBusy(false);
                c_.reportError(QString::fromLatin1(command_text::kSaveFailed),
                               QString::fromLocal8Bit(error.what()));
            }
        }
    }
    restoreDisplay();
}

void SaveDataCommand::save(link::DataSet dataSet, const QString& path) {
    CommandHost& host = c_.host();
    link::ElectronicsLink& link = host.link();
    const DataUnits units = host.savedUnits(dataSet);
    switch (dataSet) {
    case link::DataSet::SetupStatus:
        link.SaveSetupStatus(path, units.units, units.unitsPerCount, units.interpolationScale);
        return;
    case link::DataSet::EncoderSignal:
        link.SaveEncoderSignal(path);
        return;
    case link::DataSet::SignalStrength:
        link.SaveSignalStrength(path, units.units, units.unitsPerCount, units.interpolationScale);
        return;
    case link::DataSet::PositionVelocity:
        link.SavePositionVelocity(path, units.units, units.unitsPerCount, units.interpolationScale);
        return;
    }
}

// Back to the display the technician was looking at, and its acquisition restarts. Done once, also
// after a failed save.
void SaveDataCommand::restoreDisplay() {
    CommandHost& host = c_.host();
    if (!host.demoMode()) {
        host.EnableCommandControls(true);
    }
    c_.setBusy(false);
    host.setCurrentDisplay(host.previousDisplay());
    host.FormActivate();
    host.ApplyViewState();
}

} // namespace orvex::main
