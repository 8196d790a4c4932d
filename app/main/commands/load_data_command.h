// File > "&Load...": the LoadData request with the open dialog; a loaded file's display becomes
// current, stopped, with the data ready to step back through and replay.
#pragma once

#include "link/data_set.h"

#include <QString>

namespace orvex::main {

class CommandContext;

class LoadDataCommand {
public:
    explicit LoadDataCommand(CommandContext& context) : c_(context) {}

    void Click();
    void Serve();

private:
    void showLoaded(link::DataSet kind, const QString& warning);

    CommandContext& c_;
};

} // namespace orvex::main
