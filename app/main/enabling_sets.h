// Which controls the main window enables and disables together, by component name.
#pragma once

#include <span>

namespace orvex::main::enabling {

// EnableCommandControls: the command buttons (all speed buttons but the position Reset) ...
std::span<const char* const> commandButtons();
// ... and the View items that switch displays.
std::span<const char* const> commandMenuItems();

// The menu items that only make sense on the Status and Setup display with electronics attached.
std::span<const char* const> statusDisplayMenuItems();

// Demo mode disables these buttons and items (and the plot-type selector); live mode enables them.
std::span<const char* const> demoModeButtons();
std::span<const char* const> demoModeMenuItems();

// The four items of File > "&Save", in DataSet order.
std::span<const char* const> saveMenuItems();

} // namespace orvex::main::enabling
