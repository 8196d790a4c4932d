/*
 * Exports one data set's ring as CSV in two stages. Click remembers the data set and posts a
 * request; Serve then asks for the file, builds the text from the ring and writes it. A cancelled
 * dialog, a failed write and a successful one all end in the host's CommonTail.
 */
#include "main/commands/export_data_command.h"

#include "core/dated_file_name.h"
#include "eval/plot/strength_level.h"
#include "link/electronics_link.h"
#include "link/files/data_set_csv.h"
#include "main/commands/command_context.h"
#include "main/commands/command_texts.h"
#include "main/commands/data_file_dialogs.h"

#include <QDateTime>

namespace orvex::main {

namespace {

QByteArray csvOf(link::ElectronicsLink& link, link::DataSet dataSet, const files::CsvUnits& units) {
    switch (dataSet) {
    case link::DataSet::SetupStatus:
        return files::setupStatusCsv(link.setupStatusRing(), units, &plot::strengthPercent);
    case link::DataSet::EncoderSignal:
        // Takes no units, unlike the other three, just the function that turns signal readings
        // into percent.
        return files::encoderSignalCsv(link.encoderSignalRing(), &plot::strengthPercent);
    case link::DataSet::SignalStrength:
        return files::signalStrengthCsv(link.signalStrengthRing(), units, &plot::strengthPercent);
    case link::DataSet::PositionVelocity:
        break;
    }
    return files::positionVelocityCsv(link.positionVelocityRing(), units);
}

} // namespace

void ExportDataCommand::Click(link::DataSet dataSet) {
    // Stored before the request is posted, since Serve reads it later; a second click before then
    // changes what is exported.
    dataSet_ = dataSet;
    c_.host().setCommandPending(true);
    c_.host().PostRequest(ReadWriteRequest::ExportData, request_delay::kExportData);
}

void ExportDataCommand::Serve() {
    CommandHost& host = c_.host();
    dialogs::SaveFileRequest request;
    request.title = QStringLiteral("Export Data as CSV:");
    request.nameFilters = QStringLiteral("Comma-Separated Values (*.csv);;All Files (*)");
    request.defaultSuffix = QStringLiteral("csv");
    // Reads the suffix set just above, so that assignment has to come first. The time is that of
    // serving, not of the click.
    request.defaultName =
        core::datedFileName(dataSetFileBase(dataSet_), request.defaultSuffix, QDateTime::currentDateTime());
    const QString path = c_.ui().chooseSaveFile(c_.parent(), request);
    if (!path.isEmpty()) {
        // The units the data set's samples came with, as a save of its data file writes them.
        const DataUnits units = host.savedUnits(dataSet_);
        // Brace initialization rejects narrowing conversions, so the casts to double are written
        // out.
        const files::CsvUnits csvUnits{units.units, static_cast<double>(units.unitsPerCount),
                                       static_cast<double>(units.interpolationScale)};
        c_.setBusy(true);
        QString error;
        const bool written = files::writeCsvFile(path, csvOf(host.link(), dataSet_, csvUnits), error);
        // Restored before the result is examined, so the error box does not appear under the
        // hourglass.
        c_.setBusy(false);
        if (!written) {
            c_.reportError(QString::fromLatin1(command_text::kSaveFailed), error);
        }
    }
    host.CommonTail();
}

} // namespace orvex::main
