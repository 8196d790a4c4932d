/*
 * Collects settings, ring measurements, typed details and electronics information into one
 * ReportContent and writes it as a PDF. Serve fills the content in steps that build on each other:
 * creation time and settings come first because takeMeasurements reads both. A dialog that is
 * cancelled ends the command through CommonTail, while a failed read from the electronics leaves
 * through HandleCommunicationError instead. Details and folder are kept in a ReportMemory file,
 * from which the next report's dialogs are prefilled.
 */
#include "main/commands/report_command.h"

#include "core/main_settings.h"
#include "core/unit_conversion.h"
#include "dialogs/report/report_details_form.h"
#include "dialogs/report/report_memory.h"
#include "dialogs/report/report_pdf.h"
#include "dialogs/report/report_texts.h"
#include "dialogs/report/ring_measurement.h"
#include "dialogs/version_info.h"
#include "link/electronics_link.h"
#include "main/commands/command_context.h"
#include "main/commands/command_texts.h"
#include "zecmds.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace orvex::main {

namespace {

// Gathers the facts from the settings, the unit conversion and, outside demo mode, the link. In
// demo mode frequencyRegister is not assigned here.
dialogs::report::SettingsFacts settingsFacts(CommandHost& host) {
    const core::MainSettings& settings = host.settings();
    const core::UnitConversion& conversion = host.unitConversion();
    dialogs::report::SettingsFacts facts;
    facts.units = settings.units;
    facts.resolutionText = conversion.resolutionText;
    // The grating of the encoder type in use: a linear scale's pitch, a rotary grating's line.
    switch (settings.encodertype) {
    case static_cast<int>(core::EncoderType::Linear):
        facts.grating = QStringLiteral("%1 \u00b5m pitch").arg(static_cast<double>(settings.gratingpitch));
        break;
    case static_cast<int>(core::EncoderType::Rotary):
        // value() returns a default entry when gratingindex has no description, where a plain
        // index access could fail.
        facts.grating = settings.gratingDescriptions.value(settings.gratingindex);
        break;
    default:
        facts.grating = QStringLiteral("not set (positions in counts)");
        break;
    }
    facts.unitsPerCount = conversion.unitsPerCount;
    facts.interpolationScale = conversion.interpolationScale;
    facts.electronicsType = host.electronicsType();
    // The demo branch turns the scale back into the code N - 1, with N = scale * 4096: a scale of
    // 0.25 gives 1024 and so the code 1023. Rounding absorbs float error, and max keeps a scale of
    // 0 from giving -1.
    if (host.demoMode()) {
        // Without electronics the interpolation is the one the data came with.
        facts.interpolationCode =
            std::max(0, static_cast<int>(std::lround(conversion.interpolationScale * 4096.0f)) - 1);
    } else {
        facts.interpolationCode = host.link().InterpolationCode();
        facts.frequencyRegister = host.link().FrequencyRegister();
    }
    return facts;
}

// The newest measurement of each kind of data.
void takeMeasurements(CommandHost& host, dialogs::report::ReportContent& content) {
    link::ElectronicsLink& link = host.link();
    dialogs::report::RingOrigin origin;
    origin.live = !host.demoMode();
    origin.source =
        origin.live ? QStringLiteral("COM%1").arg(link.PortNumber()) : QStringLiteral("loaded data");
    // Units come from content.settings, so the measurements agree with the settings part of the
    // report. The settings must therefore be filled in before this function is called.
    origin.units = content.settings.units;
    origin.unitsPerCount = static_cast<double>(content.settings.unitsPerCount);
    origin.start = origin.end = content.created;
    content.encoderSignal = dialogs::report::measurementOf(link.encoderSignalRing(), origin);
    content.signalStrength = dialogs::report::measurementOf(link.signalStrengthRing(), origin);
    content.positionVelocity = dialogs::report::measurementOf(link.positionVelocityRing(), origin);
}

} // namespace

void ReportCommand::Click() {
    c_.host().setCommandPending(true);
    c_.host().PostRequest(ReadWriteRequest::CreateReport, request_delay::kCreateReport);
}

void ReportCommand::Serve() {
    CommandHost& host = c_.host();
    dialogs::report::ReportContent content;
    content.created = QDateTime::currentDateTime();
    content.settings = settingsFacts(host);
    takeMeasurements(host, content);
    // Measurements of different sessions describe different set-ups: combined only when asked to.
    if (const QStringList mixed = dialogs::report::mixedMeasurements(content); !mixed.isEmpty()) {
        const int answer = c_.ui().ask(c_.parent(), dialogs::MessageKind::Confirmation,
                                       dialogs::report::mixedMeasurementsQuestion(mixed),
                                       {QStringLiteral("Combine"), QStringLiteral("Cancel")}, QString());
        // Answer 0 is Combine, the first button. Any other answer ends the command before the
        // report memory is loaded or changed.
        if (answer != 0) {
            host.CommonTail();
            return;
        }
    }
    const QString memoryPath = dialogs::report::reportSettingsPath(host.installDirectory());
    dialogs::report::ReportMemory memory = dialogs::report::loadReportMemory(memoryPath);

    dialogs::TReportDetailsForm detailsForm(c_.parent());
    detailsForm.setDetails(memory.details);
    if (c_.ui().runModal(detailsForm) != QDialog::Accepted) {
        host.CommonTail();
        return;
    }
    memory.details = detailsForm.details();
    // Stored before the file dialog opens, so the typed details are kept for next time even when
    // the technician cancels there.
    dialogs::report::saveReportMemory(memoryPath, memory);

    content.details = memory.details;

    dialogs::SaveFileRequest request;
    request.title = QStringLiteral("Save Report as:");
    request.nameFilters = QStringLiteral("PDF Documents (*.pdf);;All Files (*)");
    request.defaultSuffix = QStringLiteral("pdf");
    const QString name = dialogs::report::defaultReportName(memory.details.axis, content.created);
    // With a remembered folder the suggested name is placed in it; on the first report the bare
    // name is offered.
    request.defaultName = memory.folder.isEmpty() ? name : QDir(memory.folder).filePath(name);
    const QString path = c_.ui().chooseSaveFile(c_.parent(), request);
    if (path.isEmpty()) {
        host.CommonTail();
        return;
    }
    memory.folder = QFileInfo(path).absolutePath();
    dialogs::report::saveReportMemory(memoryPath, memory);

    link::ElectronicsLink& link = host.link();
    if (!host.demoMode()) {
        dialogs::report::ElectronicsFacts facts;
        // The electronics are read after the last dialog but before the PDF is written, so a
        // failed read means no report, although details and folder are already remembered. In demo
        // mode the block is skipped and content.electronics stays unassigned.
        if (!link.ReadInformation(facts.controllerVersion, facts.versionRegister, facts.powerOnHours,
                                  facts.powerOnCycles)) {
            host.HandleCommunicationError();
            return;
        }
        facts.electronicsType = host.electronicsType();
        facts.portNumber = link.PortNumber();
        facts.baudRate = link.BaudRate();
        content.electronics = facts;
    }
    const dialogs::ProgramVersionInfo version = dialogs::programVersionInfo();
    content.programVersion = version.productName + QLatin1Char(' ') + version.fileVersion;
    content.libraryVersion = QStringLiteral("zecmds interface %1").arg(DLLVersion());
    content.alarmLines = host.alarmHistoryLines();

    c_.setBusy(true);
    QString error;
    const bool written = dialogs::report::writeReportPdf(path, content, error);
    c_.setBusy(false);
    // A failed write is reported with the writer's own error text. It is not a communication
    // error, so CommonTail still follows.
    if (!written) {
        c_.reportError(QString::fromLatin1(command_text::kSaveFailed), error);
    }
    host.CommonTail();
}

} // namespace orvex::main
