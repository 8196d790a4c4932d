// Every test of the windows runs offscreen, with the application object in place and a temporary
// XDG_CONFIG_HOME (the install directory, where the settings files and the port map go).
#include "support/qt_test_environment.h"

#include <QApplication>

namespace {

// The offscreen platform cannot pass a fixed window size on; it says so for every window shown.
QtMessageHandler defaultHandler = nullptr;
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.contains(QLatin1String("does not support propagateSizeHints"))) {
        return;
    }
    defaultHandler(type, context, message);
}

[[maybe_unused]] ::testing::Environment* const environment = orvex::test::addQtTestEnvironment<QApplication>(
    [](const QString&) { defaultHandler = qInstallMessageHandler(quietHandler); });

} // namespace
