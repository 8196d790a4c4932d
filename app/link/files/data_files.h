// Saving the four rings to their data files and loading a data file back.
#pragma once

#include "link/files/data_file_loader.h" // IWYU pragma: export
#include "link/files/data_file_saver.h"  // IWYU pragma: export
