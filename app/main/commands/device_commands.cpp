/*
 * Forwards each click and each served request to the command object that does the work. For the
 * output frequency, for instance, the click stores the choice and posts a request, and the Serve
 * call later acts on the value stored in the same object. The command objects share one context
 * and, through it, one set of dialog functions.
 */
#include "main/commands/device_commands.h"

namespace orvex::main {

// Members are built in the order of their declaration: context_ keeps a reference to ui_, and the
// commands receive context_, so ui_ and context_ have to stay declared ahead of them.
DeviceCommands::DeviceCommands(CommandHost& host)
    : ui_(defaultCommandUi()), context_(host, ui_), interpolation_(context_), frequency_(context_),
      position_(context_), electronics_(context_), engineering_(context_), saveData_(context_),
      loadData_(context_), clearBuffers_(context_) {}

// Changes ui_ in place. The context refers to that same object, so the commands use the new
// functions from their next question on, without being rebuilt.
void DeviceCommands::setUi(const CommandUi& ui) {
    if (ui.ask) {
        ui_.ask = ui.ask;
    }
    if (ui.runModal) {
        ui_.runModal = ui.runModal;
    }
    if (ui.chooseSaveFile) {
        ui_.chooseSaveFile = ui.chooseSaveFile;
    }
    if (ui.chooseOpenFile) {
        ui_.chooseOpenFile = ui.chooseOpenFile;
    }
}

void DeviceCommands::SetInterpolationClick() {
    interpolation_.Click();
}

void DeviceCommands::SetFrequencyClick() {
    frequency_.Click();
}

void DeviceCommands::CenterIndexClick() {
    position_.CenterIndexClick();
}

void DeviceCommands::ResetPositionClick() {
    position_.ResetPositionClick();
}

void DeviceCommands::ZeroPositionClick() {
    position_.ZeroPositionClick();
}

void DeviceCommands::SoftwareResetClick() {
    electronics_.SoftwareResetClick();
}

void DeviceCommands::ShowInfoClick() {
    electronics_.ShowInfoClick();
}

void DeviceCommands::EngineeringSetupClick() {
    engineering_.SetupClick();
}

void DeviceCommands::SaveDataClick(link::DataSet dataSet) {
    saveData_.MenuClick(dataSet);
}

void DeviceCommands::SaveDataButtonClick() {
    saveData_.ButtonClick();
}

void DeviceCommands::LoadDataClick() {
    loadData_.Click();
}

void DeviceCommands::ClearBuffersClick(int clearTarget) {
    clearBuffers_.Click(clearTarget);
}

// Just one word is stored, without its top byte: 0xAB123456 is kept as 0x123456. Another call
// before the request is served replaces it.
void DeviceCommands::EngineeringWriteRequested(std::uint32_t registerWord) {
    engineering_.WriteRequested(registerWord);
}

// Works from the code of the last accepted choice; a cancelled dialog leaves that code untouched.
void DeviceCommands::ServeSetFrequency() {
    frequency_.Serve();
}

void DeviceCommands::ServeSetInterpolation() {
    interpolation_.Serve();
}

void DeviceCommands::ServeCenterIndex() {
    position_.ServeCenterIndex();
}

void DeviceCommands::ServeShowInfo() {
    electronics_.ServeShowInfo();
}

// Also takes away the busy cursor that SoftwareResetClick put up when it posted the request.
void DeviceCommands::ServeResetElectronics() {
    electronics_.ServeResetElectronics();
}

void DeviceCommands::ServeZeroHardwareCounter() {
    position_.ServeZeroHardwareCounter();
}

void DeviceCommands::ServeEngineeringWrite() {
    engineering_.ServeWrite();
}

void DeviceCommands::ServeSaveData() {
    saveData_.Serve();
}

void DeviceCommands::ServeLoadData() {
    loadData_.Serve();
}

void DeviceCommands::ServeClearBuffers() {
    clearBuffers_.Serve();
}

} // namespace orvex::main
