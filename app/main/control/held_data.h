// What demo mode keeps of the data held when it begins. The samples stay as they are: nothing is
// cleared and no display tries to acquire again. Every data set that holds samples can be saved,
// each with the units its samples came with, even after a loaded file has brought other units for
// what is shown.
#pragma once

#include "link/data_set.h"
#include "main/control/command_host.h"

namespace orvex::link {
class ElectronicsLink;
} // namespace orvex::link

namespace orvex::main {

class TMainForm;
struct ControllerState;

namespace held_data {

// `link` holds the samples (null: none are held).

// Demo mode begins: the units in use become the units of every data set that does not hold a
// loaded file, the displays that were
// live are stopped (there is nothing to acquire from), and File > "&Save" offers the data sets that
// hold samples.
void enterDemoMode(ControllerState& state, TMainForm& form, link::ElectronicsLink* link);
// In demo mode, the controls that keep every data set holding samples within reach of the display
// now current: the View items and plot buttons of those data sets, "Back To Main" when the Status and
// Setup data set holds samples, and on a display whose data set holds samples Stop, Back, View, "Save
// Data" and the plot type. Demo mode as such disables them all; without this, data captured live
// before the electronics were lost could be neither looked at nor saved from where the user is.
// Nothing outside demo mode.
void offerHeldData(const ControllerState& state, TMainForm& form, link::ElectronicsLink* link);
// In demo mode, a plot display reached by a display switch shows the whole of its data set at once,
// as a loaded file is shown, so that what was captured live is seen without a replay. Nothing outside
// demo mode (a stopped live display starts empty) or on the other displays.
void showHeldPlot(const ControllerState& state, link::ElectronicsLink* link);
// Live mode begins: File > "&Save" offers all four data sets again.
void enterLiveMode(const ControllerState& state, TMainForm& form, link::ElectronicsLink* link);
// A file was loaded into the data set: it keeps the file's units (in demo mode the ones now in use;
// in live mode it is shown with the live units, but its positions are still the file's counts).
void dataSetLoaded(ControllerState& state, TMainForm& form, link::ElectronicsLink* link,
                   link::DataSet dataSet);
// The units a save of the data set writes: in live mode the live units, except for a data set that
// still holds a loaded file.
DataUnits savedUnits(const ControllerState& state, const link::ElectronicsLink* link, link::DataSet dataSet);

} // namespace held_data
} // namespace orvex::main
