/*
 * Keeps each type's highest code in one function, so the test of a code and the range named in the
 * message can't disagree.
 */
#include "settable_codes.h"

namespace orvex::check {

namespace {
int highestCode(ze70::ElectronicsType type) {
    return type == ze70::ElectronicsType::ZE70c ? 6 : 8;
}
} // namespace

bool frequencyCodeSettable(ze70::ElectronicsType type, int code) {
    return code >= 1 && code <= highestCode(type);
}

std::string settableFrequencyCodes(ze70::ElectronicsType type) {
    return "1 to " + std::to_string(highestCode(type));
}

} // namespace orvex::check
