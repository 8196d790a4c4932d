// The routing of the main window's buttons and menu items onto the device commands, on its own: the
// router with its real neighbours and a form, but device commands that only record what they were
// asked. Each item must reach its own handler with its own data set or clear target, which the
// whole-program tests reach for only a few of the items.
#include "eval/status/status_evaluator.h"
#include "main/control/command_host.h"
#include "main/control/connection_control.h"
#include "main/control/controller_state.h"
#include "main/control/controller_windows.h"
#include "main/control/display_switcher.h"
#include "main/control/form_router.h"
#include "main/control/link_holder.h"
#include "main/control/request_dispatcher.h"
#include "main/control/settings_keeper.h"
#include "main/control/status_sink.h"
#include "main/control/view_actions.h"
#include "main/main_form.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace orvex::core;
using namespace orvex::link;
using namespace orvex::main;
using namespace orvex::status;

namespace orvex::test {
namespace {

// Feeds form commands to the real router and compares what comes out at its far end. Device
// commands land in RecordingCommands and help topics in the recordHelp callback, and both append
// to the same calls list, so one comparison shows which handler ran and that no other recorded one
// did. kRoutes serves two tests: the parameterised one gives each row a fresh fixture, while the
// shutdown test sends the rows through a single fixture. The display has to be set in the
// controller state before route is called, because the same button can lead to different handlers
// on different displays.
class RecordingCommands : public DeviceCommandBodies {
public:
    // Entries stand in the order of the calls. A handler whose argument matters adds it after a
    // space, which is the exact form the table has to use.
    std::vector<std::string> calls;

    void SetInterpolationClick() override { calls.emplace_back("SetInterpolationClick"); }
    void SetFrequencyClick() override { calls.emplace_back("SetFrequencyClick"); }
    void CenterIndexClick() override { calls.emplace_back("CenterIndexClick"); }
    void ResetPositionClick() override { calls.emplace_back("ResetPositionClick"); }
    void ZeroPositionClick() override { calls.emplace_back("ZeroPositionClick"); }
    void SoftwareResetClick() override { calls.emplace_back("SoftwareResetClick"); }
    void ShowInfoClick() override { calls.emplace_back("ShowInfoClick"); }
    void EngineeringSetupClick() override { calls.emplace_back("EngineeringSetupClick"); }
    void SaveDataClick(DataSet dataSet) override {
        // The data set is written as its enum number, so the table depends on the numeric values
        // of DataSet; reordering that enum would change the expected texts.
        calls.push_back("SaveDataClick " + std::to_string(static_cast<int>(dataSet)));
    }
    void SaveDataButtonClick() override { calls.emplace_back("SaveDataButtonClick"); }
    void LoadDataClick() override { calls.emplace_back("LoadDataClick"); }
    void ClearBuffersClick(int clearTarget) override {
        // The clear target is already a plain number and is recorded as it arrives; the table uses
        // 0 to 4.
        calls.push_back("ClearBuffersClick " + std::to_string(clearTarget));
    }
    // The value is left out of the record, so a test can tell that a write was requested but not
    // which one.
    void EngineeringWriteRequested(std::uint32_t) override {
        calls.emplace_back("EngineeringWriteRequested");
    }
    void CreateReportClick() override { calls.emplace_back("CreateReportClick"); }
    void ExportDataClick(DataSet dataSet) override {
        calls.push_back("ExportDataClick " + std::to_string(static_cast<int>(dataSet)));
    }

    // The serving bodies are recorded as well. A router that ran one directly, rather than going
    // through its click handler, would leave an entry that no row expects.
    void ServeSetFrequency() override { calls.emplace_back("ServeSetFrequency"); }
    void ServeSetInterpolation() override { calls.emplace_back("ServeSetInterpolation"); }
    void ServeCenterIndex() override { calls.emplace_back("ServeCenterIndex"); }
    void ServeShowInfo() override { calls.emplace_back("ServeShowInfo"); }
    void ServeResetElectronics() override { calls.emplace_back("ServeResetElectronics"); }
    void ServeZeroHardwareCounter() override { calls.emplace_back("ServeZeroHardwareCounter"); }
    void ServeEngineeringWrite() override { calls.emplace_back("ServeEngineeringWrite"); }
    void ServeSaveData() override { calls.emplace_back("ServeSaveData"); }
    void ServeLoadData() override { calls.emplace_back("ServeLoadData"); }
    void ServeClearBuffers() override { calls.emplace_back("ServeClearBuffers"); }
    void ServeCreateReport() override { calls.emplace_back("ServeCreateReport"); }
    void ServeExportData() override { calls.emplace_back("ServeExportData"); }
};

struct Route {
    FormCommand command;
    DisplayMode display;
    // The comparison is exact, so an empty list demands that nothing at all was recorded.
    std::vector<std::string> expected; // the commands' calls, and "help <topic>"
};

// Enum values are printed as numbers, which lets a failing row be found by its command and
// display.
void PrintTo(const Route& route, std::ostream* out) {
    *out << "FormCommand " << static_cast<int>(route.command) << " on display "
         << static_cast<int>(route.display);
}

// Members are built in the order of their declaration, and later ones take references to earlier
// ones: displays needs viewActions and settings, and connection needs displays. A new member has
// to stand after everything it refers to.
class FormRouterTest : public ::testing::Test {
protected:
    ControllerState state;
    TMainForm form;
    StatusEvaluator evaluator;
    LinkHolder link; // no electronics
    // No callbacks of the test stand behind the dispatcher, so a request posted by a real
    // neighbour leaves no trace in calls.
    RequestDispatcher requests{RequestDispatcher::Hooks{}};
    SettingsKeeper settings{state, form, evaluator};
    StatusSink lamps{state.alarmHistory, form, evaluator};
    ViewActions viewActions{state, form, link, requests, lamps};
    ControllerWindows windows; // none created
    DisplaySwitcher displays{state, form, link, requests, viewActions, settings, evaluator, windows};
    ConnectionControl connection{state, form, link, requests, evaluator, settings, viewActions, displays, {}};
    RecordingCommands commands;
    // Writes into commands, so it is declared after it, and before the router that receives it.
    std::function<void(const QString&)> recordHelp = [this](const QString& topic) {
        commands.calls.push_back("help " + topic.toStdString());
    };
    FormRouter router{state, form, viewActions, displays, connection, lamps, commands, windows, recordHelp};
};

class FormRouterItems : public FormRouterTest, public ::testing::WithParamInterface<Route> {};

using C = FormCommand;
using D = DisplayMode;

// The display column matters where a button has two meanings: CenterIndexButton gives
// CenterIndexClick on StatusAndSetup but SaveDataButtonClick on EncoderPosition. Similar item
// names are easily swapped: EncoderSignal1 saves data set 1 while EncoderSignal2 clears target 1,
// and StatusandSetup1 saves while SetupandStatus1 clears.
const Route kRoutes[] = {
    {C::CenterIndexButton, D::StatusAndSetup, {"CenterIndexClick"}},
    {C::CenterIndexButton, D::EncoderPosition, {"SaveDataButtonClick"}},
    {C::SetInterpolationButton, D::StatusAndSetup, {"SetInterpolationClick"}},
    {C::SetInterpolationButton, D::SignalStrength, {}}, // the plot settings window instead
    {C::SetFrequencyButton, D::StatusAndSetup, {"SetFrequencyClick"}},
    {C::ResetPositionButton, D::StatusAndSetup, {"ResetPositionClick"}},
    {C::Loaddata1, D::StatusAndSetup, {"LoadDataClick"}},
    {C::StatusandSetup1, D::StatusAndSetup, {"SaveDataClick 0"}},
    {C::EncoderSignal1, D::StatusAndSetup, {"SaveDataClick 1"}},
    {C::SignalStrengthData1, D::StatusAndSetup, {"SaveDataClick 2"}},
    {C::PositionandVelocityData1, D::StatusAndSetup, {"SaveDataClick 3"}},
    {C::CreateReport1, D::EncoderSignal, {"CreateReportClick"}},
    {C::ExportSetupStatus1, D::StatusAndSetup, {"ExportDataClick 0"}},
    {C::ExportEncoderSignal1, D::StatusAndSetup, {"ExportDataClick 1"}},
    {C::ExportSignalStrength1, D::SignalStrength, {"ExportDataClick 2"}},
    {C::ExportPositionVelocity1, D::StatusAndSetup, {"ExportDataClick 3"}},
    {C::Orvexversion1, D::StatusAndSetup, {"ShowInfoClick"}},
    {C::Interpolation1, D::EncoderSignal, {"SetInterpolationClick"}},
    {C::Bandwidth1, D::EncoderSignal, {"SetFrequencyClick"}},
    {C::EngineeringDisplay1, D::StatusAndSetup, {"EngineeringSetupClick"}},
    {C::SetupandStatus1, D::StatusAndSetup, {"ClearBuffersClick 0"}},
    {C::EncoderSignal2, D::StatusAndSetup, {"ClearBuffersClick 1"}},
    {C::SignalStrength1, D::StatusAndSetup, {"ClearBuffersClick 2"}},
    {C::EncoderPositionandVelocity1, D::StatusAndSetup, {"ClearBuffersClick 3"}},
    {C::All1, D::StatusAndSetup, {"ClearBuffersClick 4"}},
    {C::LocateIndex1, D::StatusAndSetup, {"CenterIndexClick"}},
    {C::ResetPosition1, D::StatusAndSetup, {"ResetPositionClick"}},
    {C::Zeroposition1, D::StatusAndSetup, {"ZeroPositionClick"}},
    {C::SoftwareSystemReset1, D::StatusAndSetup, {"SoftwareResetClick"}},
    {C::Encoderinstallationwizard1, D::StatusAndSetup, {"help mainwizard"}},
    {C::Orvexsoftwarehelp1, D::StatusAndSetup, {"help contents"}},
};

TEST_P(FormRouterItems, EachItemReachesItsOwnHandler) {
    const Route& route = GetParam();
    state.currentDisplay = route.display;
    router.route(route.command);
    // Comparing whole vectors catches a missing call, an extra one and a wrong argument alike. For
    // ExportSignalStrength1 the router must pass the data set numbered 2, which is recorded as
    // "ExportDataClick 2".
    EXPECT_EQ(commands.calls, route.expected);
}

// With no name function the cases are numbered from 0 in table order, so a row inserted in the
// middle shifts the names of the rows after it.
INSTANTIATE_TEST_SUITE_P(Items, FormRouterItems, ::testing::ValuesIn(kRoutes));

TEST_F(FormRouterTest, NothingIsRoutedOnceTheProgramIsShuttingDown) {
    state.shuttingDown = true;
    for (const Route& route : kRoutes) {
        // Each row keeps its own display, so a command that depends on it is tried where the table
        // expects its handler to run.
        state.currentDisplay = route.display;
        router.route(route.command);
    }
    // Calls pile up over the loop in one fixture, so this single check covers every row.
    EXPECT_TRUE(commands.calls.empty());
}

} // namespace
} // namespace orvex::test
