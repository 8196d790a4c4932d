// File > "Export" > a data set: the ring as a CSV file that other programs read (time, position and
// velocity in the units in use, signal in percent, the raw words). Served as a request, so that no
// thread writes the ring while it is read.
#pragma once

#include "link/data_set.h"

namespace orvex::main {

class CommandContext;

class ExportDataCommand {
public:
    explicit ExportDataCommand(CommandContext& context) : c_(context) {}

    void Click(link::DataSet dataSet);
    void Serve();

private:
    CommandContext& c_;
    link::DataSet dataSet_ = link::DataSet::SetupStatus;
};

} // namespace orvex::main
