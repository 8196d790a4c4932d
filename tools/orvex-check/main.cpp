// orvex-check: the alignment check of one encoder, without a window, for a production line. One
// process per port; many run side by side. The exit status is the outcome (see --help).
#include "check_options.h"
#include "check_run.h"
#include "eval/alignment/limits_text.h"
#include "report_files.h"
#include "result_json.h"
#include "result_text.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <orvex/safe_file.hpp>
#include <variant>

namespace {

using namespace orvex::check;

constexpr int kBadArgument = static_cast<int>(Outcome::BadArgument);
// A profile is a few hundred bytes, and the program reads none bigger than this either.
constexpr std::size_t kMaxProfileBytes = 64 * 1024;

int refuse(const std::string& message) {
    std::fprintf(stderr, "orvex-check: %s\n", message.c_str());
    return kBadArgument;
}

// The profile's limits over the defaults; the reasons it cannot be used otherwise.
std::variant<orvex::alignment::Limits, std::string> loadProfile(const std::optional<std::string>& path) {
    if (!path) {
        return orvex::alignment::defaultLimits();
    }
    // Opened without waiting and read only when a regular file of a profile's size: a FIFO or a
    // device named by mistake ends the check at once instead of holding or filling it.
    std::string reason;
    const auto text = orvex::safe_file::readRegularFile(*path, kMaxProfileBytes, reason);
    if (!text) {
        return "the profile " + *path + " cannot be read: " + reason;
    }
    const auto parse = orvex::alignment::limitsFromText(*text);
    if (!parse.errors.empty()) {
        std::string reasons;
        for (const auto& error : parse.errors) {
            reasons += (reasons.empty() ? "" : "\norvex-check: ") + ("profile " + *path + ": " + error);
        }
        return reasons;
    }
    return parse.limits;
}

// Scripts read stderr as the check's own reasons, one "orvex-check:" line each. The platform's
// start-up notes (such as a service's missing runtime folder, which Qt then makes) are not; only
// what stops the start-up is passed on.
void startupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

// The printable report paints with Qt Gui, which needs a platform; a station without a display
// still writes it. Only a report needs one, so a check without it runs on Qt Core alone.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv, bool painting) {
    if (!painting) {
        return std::make_unique<QCoreApplication>(argc, argv);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const QtMessageHandler previous = qInstallMessageHandler(startupMessage);
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(previous);
    return application;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const ParsedArguments parsed = parseArguments(arguments);
    if (std::holds_alternative<HelpWanted>(parsed)) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        return refuse(error->message + " (orvex-check --help tells more)");
    }
    const Options& options = std::get<Options>(parsed);
    const auto profile = loadProfile(options.profile);
    if (const auto* error = std::get_if<std::string>(&profile)) {
        return refuse(*error);
    }
    if (options.reportDir) {
        if (const auto error = prepareReportFolder(*options.reportDir)) {
            return refuse(*error);
        }
    }

    const auto application = makeApplication(argc, argv, options.reportDir.has_value());
    const ProgressSink progress = [&options](const std::string& line) {
        if (!options.json) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
    };
    CheckResult result = runCheck(options, std::get<orvex::alignment::Limits>(profile), progress);
    if (options.reportDir) {
        if (const auto error = writeReport(result, *options.reportDir)) {
            result.outcome = Outcome::BadArgument;
            result.reason = *error;
        }
    }
    if (!result.finished()) {
        std::fprintf(stderr, "orvex-check: %s\n", result.reason.c_str());
    }
    if (options.json) {
        std::fputs(resultJson(result).constData(), stdout);
    } else if (result.finished()) {
        std::fputs(resultText(result).c_str(), stdout);
    }
    std::fflush(stdout);
    return static_cast<int>(result.outcome);
}
