// The one QApplication of the window fit tests, set up as the program sets itself up: its look,
// and every window kept on its screen.
#include "dialogs/dialog_placement.h"
#include "support/program_look.h"
#include "support/qt_test_environment.h"

namespace {
[[maybe_unused]] ::testing::Environment* const environment =
    orvex::test::addQtTestEnvironment<QApplication>([](const QString&) {
        orvex::test::useProgramLook();
        orvex::dialogs::keepWindowsOnScreen(*QCoreApplication::instance());
    });
} // namespace
