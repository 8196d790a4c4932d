// Saving a data set to its file: File > "&Save" (a temporary switch to the data set's display) and
// the "Save Data" button of a plot display, then the SaveData request with the save dialog.
#pragma once

#include "link/data_set.h"

#include <QString>

namespace orvex::main {

class CommandContext;

class SaveDataCommand {
public:
    explicit SaveDataCommand(CommandContext& context) : c_(context) {}

    void MenuClick(link::DataSet dataSet);
    void ButtonClick();
    void Serve();

private:
    // Writes the data set; false (or a DataFileError) when the file could not be written.
    void save(link::DataSet dataSet, const QString& path);
    void restoreDisplay();

    CommandContext& c_;
};

} // namespace orvex::main
