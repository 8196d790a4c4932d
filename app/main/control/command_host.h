// The seam between the main window's controller and the device commands (set interpolation, set
// output frequency, center index, reset and zero position, software reset, electronics information,
// engineering write enable and write, save and load data, clear data buffers).
//
// Every device command has two halves:
//   - the handler half runs when its button or menu item is used: a confirmation or input dialog,
//     then commandPending and a post through CommandHost::PostRequest (or, for Reset Position, the
//     action at once);
//   - the body runs inside the request dispatcher once no acquisition thread is alive; it may use
//     the link and the port directly, and it ends as its command requires: the common tail, only
//     ApplyViewState(), or HandleCommunicationError() when a link step fails (and then nothing else).
//
// How the device commands plug in:
//   1. app/main/commands/ holds `class DeviceCommands : public DeviceCommandBodies` with the
//      constructor `explicit DeviceCommands(CommandHost& host)`, built as the library target
//      `orvex_commands` that links `orvex_command_host` (this header's interface target) and nothing
//      of the controller itself.
//   2. The program assembly (app/main/control/program_windows.cpp) hands the controller a factory
//      that makes it; the controller makes it while it is created, with itself as the host, and
//      keeps it as long as it lives.
//   3. The controller routes the controls onto the handler halves (see the comment on each) and the
//      dispatcher calls Serve...() for the request of the same name. Every call runs on the window
//      thread.
#pragma once

#include "core/display_mode.h"
#include "link/data_set.h"
#include "link/view_state.h"
#include "main/control/read_write_request.h"
#include "ze70_registers.hpp"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace orvex::link {
class ElectronicsLink;
} // namespace orvex::link

namespace orvex::status {
class StatusEvaluator;
} // namespace orvex::status

namespace orvex::dialogs {
class TEditDialogForm;
class TEngineeringDisplay;
class TInfoForm;
class TRadioDialog;
} // namespace orvex::dialogs

namespace orvex::core {
struct MainSettings;
struct UnitConversion;
} // namespace orvex::core

namespace orvex::main {

class TMainForm;

// The secondary windows the device commands use. They are created once, after the first search;
// a pointer is null only before that (no command can be used then).
struct CommandDialogs {
    dialogs::TRadioDialog* radio = nullptr;   // the choice dialog (frequency, engineering write enable)
    dialogs::TEditDialogForm* edit = nullptr; // the input dialog (interpolation)
    dialogs::TInfoForm* info = nullptr;       // the electronics information window
    dialogs::TEngineeringDisplay* engineering = nullptr; // its write button enable and last register word
};

// The units a data set's positions are saved with: units text, units per output count and
// interpolation scale, as the data files carry them.
struct DataUnits {
    QString units;
    float unitsPerCount = 0.0f;
    float interpolationScale = 0.0f;
    friend bool operator==(const DataUnits&, const DataUnits&) = default;
};

// What the controller offers the device commands.
class CommandHost {
public:
    virtual ~CommandHost() = default;

    // ---- Requests ---------------------------------------------------------------------------------

    // Asks the link to stop acquisition, stores the request as the single pending one (a newer post
    // replaces a waiting one) and arms the dispatcher with the delay. Never blocks.
    virtual void PostRequest(ReadWriteRequest request, int delayMs) = 0;
    virtual bool commandPending() const = 0;
    virtual void setCommandPending(bool pending) = 0;

    // ---- The parts ----------------------------------------------------------------------------------

    // The one link; it exists from the first search on (always while a command can be used). Use its
    // port only inside a body, or in a handler only while !IsAcquiring().
    virtual link::ElectronicsLink& link() = 0;
    // The settings of "orvex70.ini" and "grating2.ini"; change them on the window thread only.
    virtual core::MainSettings& settings() = 0;
    virtual const core::UnitConversion& unitConversion() const = 0;
    // ComputeUnitConversion for the interpolation code (N - 1); the status evaluation, the units and
    // the Resolution box follow the new values.
    virtual void RecomputeUnitConversion(int interpolationCode) = 0;
    // Writes both settings files into the install directory (a failure is not reported).
    virtual void SaveSettings() = 0;
    // The units a save of the data set writes: in live mode the current ones; in demo mode those its
    // samples came with (the live units when the electronics were lost, or a loaded file's).
    virtual DataUnits savedUnits(link::DataSet dataSet) const = 0;
    // A data file was loaded into the data set: in demo mode it keeps the file's units and can be
    // saved again.
    virtual void DataSetLoaded(link::DataSet dataSet) = 0;
    // The Status and Setup evaluation: startIndexCentring() for Center Index.
    virtual status::StatusEvaluator& evaluator() = 0;
    virtual TMainForm& form() = 0;
    virtual const CommandDialogs& dialogs() const = 0;
    // The directory that holds the settings files.
    virtual QString installDirectory() const = 0;
    // The alarm history lines, newest first.
    virtual QStringList alarmHistoryLines() const = 0;

    // ---- Displays and view states --------------------------------------------------------------------

    virtual core::DisplayMode currentDisplay() const = 0;
    // Also tells the window what it paints around the components.
    virtual void setCurrentDisplay(core::DisplayMode display) = 0;
    virtual core::DisplayMode previousDisplay() const = 0;
    virtual void setPreviousDisplay(core::DisplayMode display) = 0;
    virtual link::ViewState viewState(core::DisplayMode display) const = 0;
    virtual void setViewState(core::DisplayMode display, link::ViewState state) = 0;
    virtual bool demoMode() const = 0;
    virtual ze70::ElectronicsType electronicsType() const = 0;

    // ---- Controller operations ------------------------------------------------------------------------

    // A link step failed: the communication-error dialog (reconnect, search again or demo mode).
    // The body must end right after it.
    virtual void HandleCommunicationError() = 0;
    // If the current display is Buffered, commandPending := false; then ApplyViewState().
    virtual void CommonTail() = 0;
    // Starts, stops, steps back or replays the current display's data as its view state says (the
    // engineering read-all while the engineering display is current).
    virtual void ApplyViewState() = 0;
    virtual void UpdateWindowTitle() = 0;
    // The set-up of the current display, a repaint and, for a plot display, its grid.
    virtual void RebuildCurrentDisplay() = 0;
    // The window's activation handler: repaint, and redraw the plot area of a plot display.
    virtual void FormActivate() = 0;
    // The Stop button's action on the current display (a loaded file is shown stopped).
    virtual void StopAction() = 0;
    // Enables or disables the command controls (hourglass while disabled).
    virtual void EnableCommandControls(bool enable) = 0;
};

// The device commands as the controller calls them. Handler halves first (named after what the
// user did), then one body per request.
class DeviceCommandBodies {
public:
    virtual ~DeviceCommandBodies() = default;

    // ---- Handler halves ---------------------------------------------------------------------------

    // SetInterpolationButton on the Status and Setup display; Settings > "&Interpolation...".
    virtual void SetInterpolationClick() = 0;
    // SetFrequencyButton on the Status and Setup display; Settings > "Output &Frequency...".
    virtual void SetFrequencyClick() = 0;
    // CenterIndexButton on the Status and Setup display; Tools > "&Center Index".
    virtual void CenterIndexClick() = 0;
    // ResetPositionButton; Tools > "&Reset Position" (served at once, no request).
    virtual void ResetPositionClick() = 0;
    // Tools > "&Zero Hardware Position Counter".
    virtual void ZeroPositionClick() = 0;
    // Tools > "Software System &Reset - Active Com Port".
    virtual void SoftwareResetClick() = 0;
    // View > "Orvex Electronics &Info...".
    virtual void ShowInfoClick() = 0;
    // Settings > "&Engineering Display Setup..." (the write enable choice, then FormActivate()).
    virtual void EngineeringSetupClick() = 0;
    // File > "&Save" > one of its four items.
    virtual void SaveDataClick(link::DataSet dataSet) = 0;
    // CenterIndexButton ("Save Data") on a plot display: the current display's data set.
    virtual void SaveDataButtonClick() = 0;
    // File > "&Load...".
    virtual void LoadDataClick() = 0;
    // Tools > "Clear Data Buffers" > one of its items: 0..3 a data set, 4 all four.
    virtual void ClearBuffersClick(int clearTarget) = 0;
    // The engineering display's write button accepted a register word (register byte in bits 16..23,
    // data in bits 0..15): keep it and post EngineeringWrite (800 ms), commandPending unchanged.
    virtual void EngineeringWriteRequested(std::uint32_t registerWord) = 0;
    // File > "Create Report...".
    virtual void CreateReportClick() = 0;
    // File > "Export" > one of its four items.
    virtual void ExportDataClick(link::DataSet dataSet) = 0;

    // ---- Bodies (from the dispatcher, no acquisition thread alive) -------------------------------------

    virtual void ServeSetFrequency() = 0;
    virtual void ServeSetInterpolation() = 0;
    virtual void ServeCenterIndex() = 0;
    virtual void ServeShowInfo() = 0;
    virtual void ServeResetElectronics() = 0;
    virtual void ServeZeroHardwareCounter() = 0;
    virtual void ServeEngineeringWrite() = 0;
    virtual void ServeSaveData() = 0;
    virtual void ServeLoadData() = 0;
    virtual void ServeClearBuffers() = 0;
    virtual void ServeCreateReport() = 0;
    virtual void ServeExportData() = 0;
};

} // namespace orvex::main
