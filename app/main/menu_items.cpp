/*
 * Holds the main menu as two constant tables and hands them out as spans. Rows are linked by
 * object name alone: the parent field of an entry names either a top menu or an earlier entry
 * whose command is empty. Whether the command is present is therefore what separates an item from
 * a submenu, and moving a row moves the entry in its menu.
 */
#include "main/menu_items.h"

#include <array>

namespace orvex::main {

namespace {

using C = FormCommand;

// These names are what the parent fields in kEntries refer to, so renaming one here means changing
// each row that uses it.
constexpr std::array kTopMenus{
    TopMenu{"File1", "&File"},   TopMenu{"View1", "&View"}, TopMenu{"Settings1", "&Settings"},
    TopMenu{"Tools1", "&Tools"}, TopMenu{"Help1", "&Help"},
};

// Savedata1, for example, has no command and becomes a submenu, and the four rows after it name it
// as their parent; ResetDataBuffers1 holds five rows in the same way. Names must stay unique
// because they serve as lookup keys: EncoderSignal1 belongs to Savedata1 and EncoderSignal2 to
// ResetDataBuffers1, with only the digit telling them apart. Shortcuts must not repeat either,
// since Qt treats a key shared by two enabled actions as ambiguous and triggers neither.
const std::array kEntries{
    MenuEntry{"File1", "Loaddata1", "&Load...", "", C::Loaddata1},
    MenuEntry{"File1", "Savedata1", "&Save", "", std::nullopt},
    MenuEntry{"Savedata1", "StatusandSetup1", "&Status and Setup Data", "", C::StatusandSetup1},
    MenuEntry{"Savedata1", "EncoderSignal1", "&Encoder Signal Data", "", C::EncoderSignal1},
    MenuEntry{"Savedata1", "SignalStrengthData1", "Signal S&trength Data", "", C::SignalStrengthData1},
    MenuEntry{"Savedata1", "PositionandVelocityData1", "&Position and Velocity Data", "",
              C::PositionandVelocityData1},
    MenuEntry{"File1", "Exit1", "E&xit", "", C::Exit1},

    MenuEntry{"View1", "Mainwindow1", "&Status and Setup", "F2", C::Mainwindow1},
    MenuEntry{"View1", "Lissajous1", "&Encoder Signal Plot", "F3", C::Lissajous1},
    MenuEntry{"View1", "SignalMonitor1", "Signal Strength &Plot", "F4", C::SignalMonitor1},
    MenuEntry{"View1", "EncoderPositionPlot1", "Encoder Position Plot", "F5", C::EncoderPositionPlot1},
    MenuEntry{"View1", "Engineering1", "Engineering &Display", "F6", C::Engineering1},
    MenuEntry{"View1", "Resetalarms1", "&Alarm History Log...", "F7", C::Resetalarms1},
    MenuEntry{"View1", "Orvexversion1", "Orvex Electronics &Info...", "", C::Orvexversion1},

    MenuEntry{"Settings1", "Interpolation1", "&Interpolation...", "F9", C::Interpolation1},
    MenuEntry{"Settings1", "Bandwidth1", "Output &Frequency...", "F10", C::Bandwidth1},
    MenuEntry{"Settings1", "Encoder1", "&Units...", "F11", C::Encoder1},
    MenuEntry{"Settings1", "EngineeringDisplay1", "&Engineering Display Setup...", "",
              C::EngineeringDisplay1},

    MenuEntry{"Tools1", "ResetDataBuffers1", "Clear Data Buffers", "", std::nullopt},
    MenuEntry{"ResetDataBuffers1", "SetupandStatus1", "&Setup and Status", "Ctrl+M", C::SetupandStatus1},
    MenuEntry{"ResetDataBuffers1", "EncoderSignal2", "&Encoder Signal", "Ctrl+E", C::EncoderSignal2},
    MenuEntry{"ResetDataBuffers1", "SignalStrength1", "&Signal Strength", "Ctrl+S", C::SignalStrength1},
    MenuEntry{"ResetDataBuffers1", "EncoderPositionandVelocity1", "Encoder &Position and Velocity", "Ctrl+P",
              C::EncoderPositionandVelocity1},
    MenuEntry{"ResetDataBuffers1", "All1", "&All Buffers", "Ctrl+A", C::All1},
    MenuEntry{"Tools1", "LocateIndex1", "&Center Index", "", C::LocateIndex1},
    MenuEntry{"Tools1", "ResetPosition1", "&Reset Position", "F12", C::ResetPosition1},
    MenuEntry{"Tools1", "Zeroposition1", "&Zero Hardware Position Counter", "", C::Zeroposition1},
    MenuEntry{"Tools1", "SoftwareSystemReset1", "Software System &Reset - Active Com Port", "",
              C::SoftwareSystemReset1},
    MenuEntry{"Tools1", "SearchForElectronics1", "&Search For Orvex Electronics", "",
              C::SearchForElectronics1},
    MenuEntry{"Tools1", "Alignment1", "&Alignment...", "Ctrl+L", C::Alignment1},

    MenuEntry{"Help1", "Encoderinstallationwizard1", "Encoder &Installation Wizard", "F8",
              C::Encoderinstallationwizard1},
    MenuEntry{"Help1", "Orvexsoftwarehelp1", "&Orvex Software Help", "F1", C::Orvexsoftwarehelp1},
    MenuEntry{"Help1", "AboutOrvexSoftware1", "&About Orvex Software...", "", C::AboutOrvexSoftware1},
};

} // namespace

// The span refers to a table with static storage, so callers may keep it for as long as the
// program runs.
std::span<const TopMenu> topMenus() {
    return kTopMenus;
}

// Also a view of static data; the pointers in the rows lead to string literals, which nobody has
// to free.
std::span<const MenuEntry> menuEntries() {
    return kEntries;
}

} // namespace orvex::main
