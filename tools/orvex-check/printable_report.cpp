/*
 * Builds the printable report of a check and writes it as a PDF. The result is first mapped to the
 * report's content, with settingsFacts supplying the settings part, then rendered to bytes in
 * memory, and only then written to the path. A check that stopped early can be mapped too: what it
 * never reached stays unset or null.
 */
#include "printable_report.h"

#include "check_verdict.h"
#include "dialogs/report/report_pdf.h"
#include "zecmds.h"

#include <algorithm>
#include <orvex/safe_file.hpp>
#include <string_view>

namespace orvex::check {

namespace {

dialogs::report::SettingsFacts settingsFacts(const CheckResult& result) {
    dialogs::report::SettingsFacts facts;
    // The code is N - 1, so N = 1024 gives 1023. Before the settings have been read N is 0, and
    // the clamp keeps the code from becoming -1.
    facts.interpolationCode = std::max(0, result.interpolation - 1);
    // Without identified electronics both fields keep the defaults of SettingsFacts.
    if (result.electronics) {
        facts.frequencyRegister = result.frequencyCode; // the output frequency is its low four bits
        facts.electronicsType = result.electronics->type;
    }
    // Positions stay in output counts: one count per count, N / 4096 counts per interpolator step.
    facts.units = QStringLiteral("counts");
    facts.resolutionText = QStringLiteral("1 count");
    facts.grating = QStringLiteral("not known");
    facts.unitsPerCount = 1.0f;
    // N = 1024 gives 0.25 and N = 4096 gives 1. An unread N of 0 is raised to 1, so the scale
    // never becomes zero.
    facts.interpolationScale = static_cast<float>(std::max(1, result.interpolation)) / 4096.0f;
    return facts;
}

} // namespace

// The creation time is passed in, so the content depends on the arguments and not on the clock.
dialogs::report::ReportContent printableReportContent(const CheckResult& result, const QDateTime& created) {
    dialogs::report::ReportContent content;
    content.created = created;
    content.details.operatorName = QString::fromStdString(result.operatorName);
    content.details.axis = QString::fromStdString(result.axis);
    content.programVersion = QStringLiteral("orvex-check " ORVEX_CHECK_VERSION);
    content.libraryVersion = QStringLiteral("zecmds interface %1").arg(DLLVersion());
    if (const auto& e = result.electronics) {
        dialogs::report::ElectronicsFacts facts;
        facts.electronicsType = e->type;
        facts.controllerVersion = e->controllerVersion;
        facts.versionRegister = e->versionRegister;
        facts.powerOnHours = e->powerOnHours;
        facts.powerOnCycles = e->powerOnCycles;
        facts.portNumber = result.port;
        facts.baudRate = e->baud;
        content.electronics = facts;
    }
    content.settings = settingsFacts(result);
    // Either one is null when the check stopped before that capture.
    content.encoderSignal = result.encoderMeasurement;
    content.signalStrength = result.strengthMeasurement;
    content.limits = result.limits;
    // Each capture that fell short gets a sentence with its covered and requested seconds.
    for (const auto& capture : result.partialCaptures) {
        content.notCovered << QString::fromStdString(partialCaptureText(result, capture));
    }
    return content;
}

std::string writePrintableReport(const CheckResult& result, const std::string& path) {
    QString error;
    const auto bytes =
        dialogs::report::reportPdfBytes(printableReportContent(result, QDateTime::currentDateTime()), error);
    // Returning here leaves a file already at the path untouched, as nothing has been written yet.
    if (!bytes) {
        return error.toStdString();
    }
    // The length is given explicitly because PDF data may contain zero bytes, at which a plain C
    // string would end.
    return safe_file::replaceFile(
        path, std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())));
}

} // namespace orvex::check
