// A data file that could not be written. The message says which file and why.
#pragma once

#include <stdexcept>

namespace orvex::files {

class DataFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace orvex::files
