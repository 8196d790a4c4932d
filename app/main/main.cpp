// OrvexSetup: the program entry. Sets the application up and shows the main window.
#include "main/display_check.h"
#include "main/form_fonts.h"
#include "main/main_form.h"

#include <QApplication>
#include <QLocale>
#include <clocale>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (const auto message =
            orvex::missingDisplayMessage([](const char* name) { return std::getenv(name); })) {
        std::fputs(message->c_str(), stderr);
        return 2;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvex Software for Z4700"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Settings files and every displayed number use the point as decimal separator.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");
    orvex::installArialSubstitution();

    orvex::TMainForm form;
    form.setWindowTitle(QApplication::applicationName());
    form.showForLayout();
    return QApplication::exec();
}
