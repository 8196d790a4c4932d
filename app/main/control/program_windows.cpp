/*
 * Creates the main form, the help window, the controller, the plots and the secondary windows, and
 * ties them together. The constructor makes what the controller needs to run; start() then shows
 * the form, begins the search and creates the dialogs. An alignment feed sits between the link and
 * the encoder plot, the strength graph and the status display, so the alignment window can take
 * its measurements from the same stream. The controller's state supplies units and plot types to
 * the plots.
 */
#include "main/control/program_windows.h"

#include "dialogs/about_box_form.h"
#include "dialogs/alarm_history_form.h"
#include "dialogs/alignment_feed.h"
#include "dialogs/alignment_window.h"
#include "dialogs/edit_dialog_form.h"
#include "dialogs/encoder_setup_form.h"
#include "dialogs/engineering_display.h"
#include "dialogs/info_form.h"
#include "dialogs/plot_settings_form.h"
#include "dialogs/radio_dialog.h"
#include "eval/plot/encoder_signal_plot.h"
#include "eval/plot/plot_frame.h"
#include "eval/plot/position_velocity_graph.h"
#include "eval/plot/signal_strength_graph.h"
#include "main/commands/device_commands.h"
#include "main/control/form_plot_labels.h"
#include "main/form_components.h"
#include "main/graph_paint_box.h"
#include "main/help/help_window.h"
#include "main/main_form.h"
#include "main/startup/startup_form.h"
#include "widgets/value_box.h"

namespace orvex::main {

ProgramWindows::ProgramWindows(ControllerOptions options) {
    form_ = std::make_unique<TMainForm>();
    help_ = std::make_unique<HelpWindow>();
    // Replaces whatever showHelp the caller passed. The lambda holds a plain pointer, so the help
    // window must exist as long as the controller can open a topic.
    options.showHelp = [help = help_.get()](const QString& topic) { help->showTopic(topic); };
    controller_ = std::make_unique<MainController>(
        *form_, [](CommandHost& host) { return std::make_unique<DeviceCommands>(host); }, std::move(options));
    // Comes after the controller, whose state and status display the plots and the feed use.
    createPlots();
    startup_ = std::make_unique<TStartup>();
    controller_->setStartupWindow(startup_.get());
}

ProgramWindows::~ProgramWindows() {
    // The controller's link and its threads first: they draw into the windows below.
    controller_->deleteLink();
}

void ProgramWindows::createPlots() {
    GraphPaintBox& box = form_->graphBox();
    // Capturing the reference box binds to the form's paint box and not to the local name, so the
    // canvas can call this after the function has returned; the same holds for state in the
    // lambdas below.
    const plot::PlotCanvas canvas(box.image(), [&box](const QRect& changed) { box.markDirty(changed); });
    const int layout = static_cast<int>(form_->layoutSize());
    plotLabels_ = std::make_unique<FormPlotLabels>(*form_);
    const ControllerState& state = controller_->state();
    // Reads the conversion at each call, so units changed later, for instance by a loaded file,
    // apply without new plots.
    const plot::UnitScaleSource units = [&state] {
        return plot::UnitScale{state.conversion.interpolationScale, state.conversion.unitsPerCount};
    };
    encoderPlot_ =
        std::make_unique<plot::EncoderSignalPlot>(canvas, plot::encoderPlotFrame(layout), *plotLabels_,
                                                  [&state] { return state.settings.encoderplottype; });
    strengthGraph_ =
        std::make_unique<plot::SignalStrengthGraph>(canvas, plot::graphFrame(layout), *plotLabels_, units);
    positionGraph_ =
        std::make_unique<plot::PositionVelocityGraph>(canvas, plot::graphFrame(layout), *plotLabels_, units,
                                                      [&state] { return state.settings.positionplottype; });
    MainController* controller = controller_.get();
    // The link is asked for at each use, because a search replaces it and a stored pointer would
    // then lead to a deleted object.
    alignmentFeed_ = std::make_unique<dialogs::AlignmentFeed>(
        encoderPlot_.get(), strengthGraph_.get(), &controller->statusDisplay(),
        [controller] { return controller->linkOrNull(); });
    // The position graph goes to the controller directly; the other two go through the feed.
    controller_->setPlots(alignmentFeed_->encoderPlot(), alignmentFeed_->strengthGraph(),
                          positionGraph_.get());
    // No circle arises: statusDisplay() returns the controller's own sink even with a tap set, so
    // calls run from the link to the feed and on to the sink.
    controller_->setStatusTap(alignmentFeed_->statusDisplay());
}

// The controller has no secondary windows until the last step is done, so code that the search
// runs directly cannot count on them.
void ProgramWindows::start() {
    form_->showForLayout();
    controller_->SearchForElectronics();
    createSecondaryWindows();
}

void ProgramWindows::createSecondaryWindows() {
    // A Qt parent deletes its children, so the unique pointers to these windows must let go of
    // them before form_ is destroyed.
    TMainForm* parent = form_.get();
    MainController& c = *controller_;
    about_ = std::make_unique<dialogs::TAboutBoxForm>(parent);
    radio_ = std::make_unique<dialogs::TRadioDialog>(parent);
    encoderSetup_ = std::make_unique<dialogs::TEncoderSetupForm>(c.settings(), c.encoderSetupHost(), parent);
    alarmHistory_ = std::make_unique<dialogs::TAlarmHistoryForm>(c.alarmHistoryKeeper(), parent);
    edit_ = std::make_unique<dialogs::TEditDialogForm>(parent);
    info_ = std::make_unique<dialogs::TInfoForm>(parent);
    plotSettings_ = std::make_unique<dialogs::TPlotSettingsForm>(c.plotSettingsHost(), parent);
    engineering_ = std::make_unique<dialogs::TEngineeringDisplay>(c.engineeringDisplayHost(), parent);
    alignment_ = std::make_unique<dialogs::AlignmentWindow>(
        [feed = alignmentFeed_.get()](link::DataSet kind) { return feed->ringMeasurement(kind); },
        c.installDirectory(), [parent] { return parent->components().IndexBox->text(); }, parent);

    // setWindows() overwrites the whole set, so a window left out here is missing for the
    // controller even if it was created above.
    ControllerWindows windows;
    windows.about = about_.get();
    windows.encoderSetup = encoderSetup_.get();
    windows.alarmHistory = alarmHistory_.get();
    windows.plotSettings = plotSettings_.get();
    windows.alignment = alignment_.get();
    windows.commandDialogs.radio = radio_.get();
    windows.commandDialogs.edit = edit_.get();
    windows.commandDialogs.info = info_.get();
    windows.commandDialogs.engineering = engineering_.get();
    c.setWindows(windows);
}

} // namespace orvex::main
