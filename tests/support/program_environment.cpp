// The one QApplication of the end-to-end tests, with the program's look. Each test gives itself a
// fresh configuration folder (program_fixture.cpp).
#include "support/program_look.h"
#include "support/qt_test_environment.h"

namespace {
[[maybe_unused]] ::testing::Environment* const environment =
    orvex::test::addQtTestEnvironment<QApplication>([](const QString&) { orvex::test::useProgramLook(); });
} // namespace
