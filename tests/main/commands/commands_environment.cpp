// The one QApplication of the command tests, with the program's look and a configuration folder of
// its own whose port map holds no ports (each end-to-end test makes a fresh one with the simulator's
// port in it).
#include "support/program_look.h"
#include "support/qt_test_environment.h"

#include <QDir>

namespace {
[[maybe_unused]] ::testing::Environment* const environment =
    orvex::test::addQtTestEnvironment<QApplication>([](const QString& configHome) {
        orvex::test::useProgramLook();
        ASSERT_TRUE(QDir().mkpath(configHome + QStringLiteral("/orvex/ports")));
    });
} // namespace
