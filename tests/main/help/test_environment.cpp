// The one QApplication of the help tests.
#include "support/qt_test_environment.h"

#include <QApplication>

namespace {
[[maybe_unused]] ::testing::Environment* const environment =
    orvex::test::addQtTestEnvironment<QApplication>();
} // namespace
