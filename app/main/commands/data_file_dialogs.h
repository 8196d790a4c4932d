// The file dialogs of Save and Load: titles, default extensions and filters for each data set, and
// the conversion of the "description|pattern|..." filter texts into Qt's name filters.
#pragma once

#include "dialogs/save_file_chooser.h"
#include "link/data_set.h"

#include <QString>

namespace orvex::main {

// The save dialog for a data set: its title, Qt name filters and default extension.
dialogs::SaveFileRequest saveDialogFor(link::DataSet dataSet);

// The filter text of the save dialog for a data set, in the "description|pattern|..." form.
QString saveFilterText(link::DataSet dataSet);

// The filter text of the open dialog (it ends with a vertical bar).
QString openFilterText();

// "description|pattern|description|pattern|" as Qt name filters joined by ";;". Patterns separated
// by ";" become space separated; "*.*" (every file) becomes "*", so names without an extension are
// listed too. A description's own "(…)" is replaced by the patterns Qt is to use.
QString qtNameFilters(const QString& filterText);

} // namespace orvex::main
