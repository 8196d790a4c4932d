/*
 * Routes one request code to the collaborator that does the work and keeps no result or queue of
 * its own. The dispatcher empties its pending slot before it hands a request over, so one that is
 * dropped here is gone and is not tried again.
 */
#include "main/control/request_server.h"

#include "main/control/command_host.h"
#include "main/control/connection_control.h"
#include "main/control/controller_state.h"
#include "main/control/display_switcher.h"
#include "main/control/view_actions.h"

namespace orvex::main {

void RequestServer::serve(ReadWriteRequest request) {
    using R = ReadWriteRequest;
    // The event loop still runs between Yes to the close question and the end 1400 ms later, so a
    // request posted with a 300 ms delay just before the close would otherwise be served in
    // between.
    if (state_.shuttingDown) {
        return;
    }
    switch (request) {
    case R::None:
        break;
    case R::SetFrequency:
        commands_.ServeSetFrequency();
        break;
    case R::SetInterpolation:
        commands_.ServeSetInterpolation();
        break;
    case R::CenterIndex:
        commands_.ServeCenterIndex();
        break;
    case R::ShowInfo:
        commands_.ServeShowInfo();
        break;
    case R::SearchElectronics:
        connection_.SearchForElectronics();
        break;
    case R::ResetElectronics:
        commands_.ServeResetElectronics();
        break;
    case R::ZeroHardwareCounter:
        commands_.ServeZeroHardwareCounter();
        break;
    // The three plots share one body and the code is not passed on, so the switcher has to know
    // the target plot from its own state.
    case R::ShowEncoderSignal:
    case R::ShowSignalStrength:
    case R::ShowEncoderPosition:
        displays_.ServeSwitchToPlot();
        break;
    case R::ShowStatusAndSetup:
        displays_.ServeBackToMain();
        break;
    case R::ApplyPlotSettings:
        displays_.ServeApplyPlotSettings();
        break;
    case R::OpenEngineering:
        displays_.ServeOpenEngineering();
        break;
    case R::CloseEngineering:
        displays_.ServeCloseEngineering();
        break;
    case R::EngineeringWrite:
        commands_.ServeEngineeringWrite();
        break;
    case R::SaveData:
        commands_.ServeSaveData();
        break;
    case R::Back:
        viewActions_.ServeBack();
        break;
    case R::View:
        viewActions_.ServeView();
        break;
    case R::LoadData:
        commands_.ServeLoadData();
        break;
    case R::Stop:
        viewActions_.ServeStop();
        break;
    case R::ClearBuffers:
        commands_.ServeClearBuffers();
        break;
    }
}

} // namespace orvex::main
