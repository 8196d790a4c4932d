// What the program sets up before its windows exist: its name, the Fusion style, the C number format
// and Arial resolved to its metric-compatible substitute. Tests of real windows start the same way.
#pragma once

#include "main/form_fonts.h"

#include <QApplication>
#include <QLocale>
#include <clocale>

namespace orvex::test {

inline void useProgramLook() {
    QApplication::setApplicationName(QStringLiteral("Orvex Software for Z4700"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");
    orvex::main::installArialSubstitution();
}

} // namespace orvex::test
