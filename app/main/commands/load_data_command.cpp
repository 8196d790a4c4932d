/*
 * Loads a data file through the link and puts its contents on the screen. Click only posts the
 * request; Serve runs the file dialog and the loader, and showLoaded then switches to the display
 * that belongs to the loaded kind, stops it and has drawWholeFile paint the ring. A cancelled
 * dialog and a failed load still reach the closing steps of Serve, which end the busy state and,
 * outside demo mode, let the view state decide how the display goes on.
 */
#include "main/commands/load_data_command.h"

#include "dialogs/radio_group.h"
#include "eval/plot/whole_ring.h"
#include "link/electronics_link.h"
#include "main/commands/command_context.h"
#include "main/commands/command_texts.h"
#include "main/commands/data_file_dialogs.h"
#include "main/commands/load_messages.h"
#include "main/form_components.h"
#include "main/main_form.h"
#include "widgets/speed_button.h"

#include <exception>

namespace orvex::main {

namespace {

// The whole file at once, as a stopped display shows its ring, so it can be looked at without a
// replay in real time (View still replays it).
void drawWholeFile(link::ElectronicsLink& link, link::DataSet kind) {
    const link::WindowSide& side = link.windowSide();
    switch (kind) {
    case link::DataSet::SetupStatus:
        break; // the Status and Setup display shows one sample, not a plot
    case link::DataSet::EncoderSignal:
        // The plots are reached through pointers that may be null; without its plot a data set is
        // simply not drawn.
        if (side.encoderPlot != nullptr) {
            plot::drawWholeRing(link.encoderSignalRing(), *side.encoderPlot);
        }
        break;
    case link::DataSet::SignalStrength:
        if (side.strengthGraph != nullptr) {
            plot::drawWholeRing(link.signalStrengthRing(), *side.strengthGraph);
        }
        break;
    case link::DataSet::PositionVelocity:
        if (side.positionGraph != nullptr) {
            plot::drawWholeRing(link.positionVelocityRing(), *side.positionGraph);
        }
        break;
    }
}

} // namespace

void LoadDataCommand::Click() {
    c_.host().setCommandPending(true);
    c_.host().PostRequest(ReadWriteRequest::LoadData, request_delay::kLoadData);
}

void LoadDataCommand::Serve() {
    CommandHost& host = c_.host();
    const OpenFileRequest request{QString::fromLatin1(command_text::kOpenTitle),
                                  qtNameFilters(openFilterText())};
    const QString path = c_.ui().chooseOpenFile(c_.parent(), request);
    if (!path.isEmpty()) {
        c_.setBusy(true);
        int kind = -1;
        int count = 0;
        QString problem;
        bool loaded = false;
        try {
            loaded = host.link().LoadDataFile(path, kind, count, &problem);
        } catch (const std::exception& error) {
            loaded = false;
            problem = QString::fromLocal8Bit(error.what());
        }
        // The loader reports the kind as a plain int, so its range is checked before the cast to
        // the enum. A kind still at -1 counts as a failed load, even if the loader returned true.
        if (loaded && kind >= 0 && kind < link::kDataSetCount) {
            host.DataSetLoaded(static_cast<link::DataSet>(kind));
            // After a successful load, problem carries the loader's warning, not a reason for
            // failure.
            showLoaded(static_cast<link::DataSet>(kind), problem);
        } else {
            c_.setBusy(false);
            c_.reportError(loadFailedMessage(problem));
        }
    }
    c_.setBusy(false);
    if (!host.demoMode()) {
        host.UpdateWindowTitle();
        host.ApplyViewState();
    }
}

void LoadDataCommand::showLoaded(link::DataSet kind, const QString& warning) {
    CommandHost& host = c_.host();
    FormComponents& components = host.form().components();
    host.form().showElapsedTime(QString::fromLatin1(command_text::kElapsedTimeCleared));
    c_.inform(loadedMessage(kind, warning));
    // Encoder signal and position files can be shown in every plot type, also in demo mode.
    if (kind == link::DataSet::EncoderSignal || kind == link::DataSet::PositionVelocity) {
        components.PlotTypeGroup->setEnabled(true);
    }
    // The order matters: RebuildCurrentDisplay and StopAction act on the current display, so it is
    // switched first. The whole file is drawn last, because the rebuild repaints the display and
    // would otherwise come after the drawing.
    host.setCurrentDisplay(link::displayOf(kind));
    host.RebuildCurrentDisplay();
    c_.setBusy(false);
    host.StopAction();
    drawWholeFile(host.link(), kind);
    components.FastButton->setEnabled(true);
    components.ReviewButton->setEnabled(true);
    components.StopButton->setEnabled(true);
}

} // namespace orvex::main
