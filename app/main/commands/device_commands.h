// The device commands as the main window's controller calls them: the handler half of each button
// and menu item, and the body of each request. Each command lives in a class of its own; this one
// routes to them and holds what they share (the host and the dialogs they ask through).
#pragma once

#include "main/commands/clear_buffers_command.h"
#include "main/commands/command_context.h"
#include "main/commands/command_ui.h"
#include "main/commands/electronics_commands.h"
#include "main/commands/engineering_commands.h"
#include "main/commands/frequency_command.h"
#include "main/commands/interpolation_command.h"
#include "main/commands/load_data_command.h"
#include "main/commands/position_commands.h"
#include "main/commands/save_data_command.h"
#include "main/control/command_host.h"

namespace orvex::main {

class DeviceCommands : public DeviceCommandBodies {
public:
    // `host` must outlive the commands. The dialogs are the program's real ones.
    explicit DeviceCommands(CommandHost& host);
    DeviceCommands(const DeviceCommands&) = delete;
    DeviceCommands& operator=(const DeviceCommands&) = delete;

    // Replaces the ways of asking the technician; an empty member keeps the current one.
    void setUi(const CommandUi& ui);
    const CommandUi& ui() const { return ui_; }

    // What the stored requests will carry out.
    int interpolationCode() const { return interpolation_.code(); }
    int frequencyCode() const { return frequency_.code(); }
    int clearTarget() const { return clearBuffers_.clearTarget(); }
    std::uint32_t engineeringRegisterWord() const { return engineering_.registerWord(); }

    // ---- Handler halves ---------------------------------------------------------------------------
    void SetInterpolationClick() override;
    void SetFrequencyClick() override;
    void CenterIndexClick() override;
    void ResetPositionClick() override;
    void ZeroPositionClick() override;
    void SoftwareResetClick() override;
    void ShowInfoClick() override;
    void EngineeringSetupClick() override;
    void SaveDataClick(link::DataSet dataSet) override;
    void SaveDataButtonClick() override;
    void LoadDataClick() override;
    void ClearBuffersClick(int clearTarget) override;
    void EngineeringWriteRequested(std::uint32_t registerWord) override;

    // ---- Bodies -------------------------------------------------------------------------------------
    void ServeSetFrequency() override;
    void ServeSetInterpolation() override;
    void ServeCenterIndex() override;
    void ServeShowInfo() override;
    void ServeResetElectronics() override;
    void ServeZeroHardwareCounter() override;
    void ServeEngineeringWrite() override;
    void ServeSaveData() override;
    void ServeLoadData() override;
    void ServeClearBuffers() override;

private:
    CommandUi ui_;
    CommandContext context_;
    InterpolationCommand interpolation_;
    FrequencyCommand frequency_;
    PositionCommands position_;
    ElectronicsCommands electronics_;
    EngineeringCommands engineering_;
    SaveDataCommand saveData_;
    LoadDataCommand loadData_;
    ClearBuffersCommand clearBuffers_;
};

} // namespace orvex::main
