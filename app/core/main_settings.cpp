/*
 * Supplies the standard gratings as two lists matched by index, counts and texts, so a change to
 * one needs the same change in the other.
 */
#include "core/main_settings.h"

namespace orvex::core {

std::array<int, kMaxGratings> MainSettings::standardCprs() {
    // The braces zero the 96 slots past the four standard ones.
    std::array<int, kMaxGratings> cprs{};
    cprs[0] = 10000;
    cprs[1] = 16384;
    cprs[2] = 32768;
    cprs[3] = 65536;
    return cprs;
}

QStringList MainSettings::standardGratingDescriptions() {
    return {QStringLiteral(" 19.05mm - 10,000 CPR at x4 interp"),
            QStringLiteral(" 31.75mm - 16,384 CPR at x4 interp"),
            QStringLiteral(" 57.15mm - 32,768 CPR at x4 interp"),
            QStringLiteral(" 107.95mm - 65,536 CPR at x4 interp")};
}

void MainSettings::resetGratings() {
    numgratings = kStandardGratings;
    gratingDescriptions = standardGratingDescriptions();
}

} // namespace orvex::core
