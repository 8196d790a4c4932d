#include "settable_codes.h"

namespace orvex::check {

namespace {
int highestCode(int type) {
    return type == 0 ? 6 : 8;
}
} // namespace

bool frequencyCodeSettable(int type, int code) {
    return code >= 1 && code <= highestCode(type);
}

std::string settableFrequencyCodes(int type) {
    return "1 to " + std::to_string(highestCode(type));
}

} // namespace orvex::check
