// The one QGuiApplication of the plot tests.
#include "support/qt_test_environment.h"

#include <QGuiApplication>

namespace {
[[maybe_unused]] ::testing::Environment* const environment =
    orvex::test::addQtTestEnvironment<QGuiApplication>();
} // namespace
