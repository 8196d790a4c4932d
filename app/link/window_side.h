// The window side as the electronics link and its threads reach it: small interfaces that the main
// window and the plot widgets implement. Pointers are not owned; each must outlive the link (or be
// replaced with SetWindowSide while no thread runs). A null pointer means that part of the window
// is absent and its calls are skipped.
#pragma once

#include "link/encoder_plot.h"
#include "link/engineering_view.h"
#include "link/link_controller.h"
#include "link/position_graph.h"
#include "link/status_display.h"
#include "link/strength_graph.h"

namespace orvex::link {

struct WindowSide {
    StatusDisplay* status = nullptr;
    EncoderPlot* encoderPlot = nullptr;
    StrengthGraph* strengthGraph = nullptr;
    PositionGraph* positionGraph = nullptr;
    LinkController* controller = nullptr;
    EngineeringView* engineering = nullptr;
};

} // namespace orvex::link
