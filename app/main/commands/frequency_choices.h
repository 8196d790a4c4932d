// The items of the output frequency dialog and how they map onto the frequency code (the low four
// bits of the frequency register). The ZE70x lists its two fastest settings first, so its items
// are not in code order.
#pragma once

#include "ze70_registers.hpp"

#include <QStringList>

namespace orvex::main {

// The items for the electronics type, in the dialog's order.
QStringList frequencyItems(ze70::ElectronicsType electronicsType);

// The item to preselect for the frequency register's current value; -1 when the ZE70c holds a code
// it has no item for (nothing is preselected then).
int frequencyItemForRegister(ze70::ElectronicsType electronicsType, int frequencyRegister);

// The code to write for a chosen item; 0 when the item does not exist for the type.
int frequencyCodeForItem(ze70::ElectronicsType electronicsType, int item);

} // namespace orvex::main
