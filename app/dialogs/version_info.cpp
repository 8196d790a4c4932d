/*
 * Hands out the about window's strings as literals, filled in the order in which
 * ProgramVersionInfo declares its members.
 */
#include "dialogs/version_info.h"

namespace orvex::dialogs {

ProgramVersionInfo programVersionInfo() {
    return {QStringLiteral("Orvex Software for Z4700"), QStringLiteral("2.0.2.29"),
            QStringLiteral("For All Microsoft Windows Systems"),
            QStringLiteral("Copyright (C) Orvex Systems")};
}

QString makerWebAddress() {
    return QStringLiteral("www.orvex.example");
}

} // namespace orvex::dialogs
