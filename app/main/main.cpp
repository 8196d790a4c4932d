// OrvexSetup: the program entry. Sets the application up, creates the windows in their order of
// start-up, searches for the electronics and runs the message loop.
#include "dialogs/dialog_placement.h"
#include "main/control/program_windows.h"
#include "main/display_check.h"
#include "main/form_fonts.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

int showFatalError(const char* what) {
    QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromLocal8Bit(what));
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    if (const auto message =
            orvex::main::missingDisplayMessage([](const char* name) { return std::getenv(name); })) {
        std::fputs(message->c_str(), stderr);
        return 2;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvex Software for Z4700"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Settings files and every displayed number use the point as decimal separator.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");
    orvex::main::installArialSubstitution();
    // No window may reach beyond a small screen or stay where the user left it off the screen.
    orvex::dialogs::keepWindowsOnScreen(application);

    try {
        orvex::main::ProgramWindows program;
        program.start();
        return QApplication::exec();
    } catch (const std::exception& error) {
        return showFatalError(error.what());
    }
}
