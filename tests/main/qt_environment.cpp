// The one QApplication of the window tests, with the program's look.
#include "qt_environment.h"

#include "support/program_look.h"
#include "support/qt_test_environment.h"

namespace {
[[maybe_unused]] ::testing::Environment* const environment =
    orvex::test::addQtTestEnvironment<QApplication>([](const QString&) { orvex::test::useProgramLook(); });
} // namespace
