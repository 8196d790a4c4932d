/*
 * Builds the main window and puts its helpers behind one set of methods. The constructor chooses
 * the layout from the screen, creates components and menu, places them, and only then creates the
 * painter and DisplaySetup, which work on the placed components. User input leaves as signals,
 * with buttons and menu items sharing commandTriggered; changes come in through methods that pass
 * them on to the setup, canvas, menu or components. Frames and bevels are painted by the canvas
 * and not by the buttons, so methods that rearrange the display or enable controls also request a
 * canvas repaint.
 */
#include "main/main_form.h"

#include "dialogs/dialog_placement.h"
#include "dialogs/radio_group.h"
#include "main/activation_origin.h"
#include "main/button_highlighter.h"
#include "main/display_setup.h"
#include "main/enabling_sets.h"
#include "main/form_canvas.h"
#include "main/form_components.h"
#include "main/form_painter.h"
#include "main/graph_paint_box.h"
#include "main/main_menu.h"
#include "main/status_view.h"
#include "widgets/lamp_shape.h"
#include "widgets/speed_button.h"
#include "widgets/value_box.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

// Resources of a static library are registered explicitly, outside any namespace.
static void registerPictures() {
    Q_INIT_RESOURCE(pictures);
}

namespace orvex::main {

namespace {

QPalette blackPalette() {
    QPalette colours;
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase}) {
        colours.setColor(role, Qt::black);
    }
    for (const auto role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText}) {
        colours.setColor(role, Qt::white);
    }
    // setColor without a group writes the active, inactive and disabled colours alike, so this
    // grey has to follow the white or it would be overwritten.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        colours.setColor(QPalette::Disabled, role, QColor(110, 110, 110));
    }
    colours.setColor(QPalette::Highlight, QColor(0, 90, 160));
    colours.setColor(QPalette::HighlightedText, Qt::white);
    return colours;
}

// Screen height and width pick the layout, the logical resolution picks the font variant. A screen
// of 1280 x 720 at 120 dpi gets the small layout with compact fonts; at exactly 96 dpi the fonts
// are not compact.
FormGeometry makeGeometry(const ScreenInfo& screen) {
    const LayoutSize size = chooseScreenLayout(screen.size).size;
    const bool compact = screen.logicalDpi > 96.0;
    return FormGeometry(size, formFonts(size, compact));
}

} // namespace

ScreenInfo primaryScreenInfo() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        // These values lead to the medium layout, maximised, with the normal fonts: a height of
        // 768 is no longer small and a width of 1024 is not wider than 1024.
        return {QSize(1024, 768), 96.0};
    }
    return {screen->size(), screen->logicalDotsPerInchY()};
}

TMainForm::TMainForm(QWidget* parent) : TMainForm(primaryScreenInfo(), parent) {}

TMainForm::TMainForm(const ScreenInfo& screen, QWidget* parent)
    : QMainWindow(parent), placement_(chooseScreenLayout(screen.size)), screenSize_(screen.size),
      geometry_(makeGeometry(screen)), canvas_(new FormCanvas(this)),
      activationOrigin_(new ActivationOrigin(this)) {
    // Must precede the window icon below, whose path is looked up in these resources.
    registerPictures();
    setObjectName(QStringLiteral("MainForm"));
    setPalette(blackPalette());
    setFont(geometry_.fonts().base);
    setWindowIcon(QIcon(QStringLiteral(":/pictures/logo_small.jpg")));
    setCentralWidget(canvas_);
    // The layout uses fixed pixel positions, so a smaller canvas would cut components off.
    canvas_->setMinimumSize(geometry_.canvasSize());

    components_ = std::make_unique<FormComponents>(canvas_);
    menu_ = new MainMenu(menuBar());
    // The menus are windows of their own: they take the window's colours and font explicitly.
    menuBar()->setFont(geometry_.fonts().menu);
    for (QMenu* popup : menuBar()->findChildren<QMenu*>()) {
        popup->setFont(geometry_.fonts().menu);
        popup->setPalette(palette());
    }
    // Fonts and positions are set here, before the painter takes the frames and before the
    // highlighter reads the button fonts further down.
    frames_ = geometry_.apply(*components_);
    // The canvas takes over the painter, which keeps referring to *components_; that object must
    // not be replaced while this painter is in use.
    canvas_->setPainter(std::make_unique<FormPainter>(*components_, frames_, geometry_.fonts().gaugeWord));
    setup_ = std::make_unique<DisplaySetup>(*components_, *menu_, geometry_);

    FormComponents& c = *components_;
    highlighter_ = new ButtonHighlighter(canvas_);
    for (widgets::SpeedButton* button : c.speedButtons()) {
        highlighter_->addButton(button);
    }
    for (QWidget* area : std::initializer_list<QWidget*>{
             c.GraphBox, c.IndexText, c.UnitsBox, c.InterpolationText, c.YellowAlarmText, c.RedAlarmText,
             c.OverSignalText, c.TimeText2, c.TimeText, c.DataAcquisitionText}) {
        highlighter_->addResetArea(area);
    }
    // Has to come after apply, otherwise the highlighter would remember the fonts the buttons were
    // created with.
    highlighter_->setFonts(c.BitBtn1->font(), c.BitBtn2->font());

    connect(menu_, &MainMenu::commandTriggered, this, &TMainForm::commandTriggered);
    connect(c.PlotTypeGroup, &dialogs::RadioGroup::itemClicked, this, &TMainForm::plotTypeClicked);
    connectButtons();
    // Comes last because it works through setup_ and repaints the canvas.
    ShowStatusAndSetupDisplay(false);
}

// Defined here, where FormComponents and DisplaySetup are complete types, as deleting them through
// unique_ptr requires.
TMainForm::~TMainForm() = default;

void TMainForm::connectButtons() {
    const FormComponents& c = *components_;
    // The array size has to match the rows: too small a number does not compile, and too large a
    // one leaves null buttons to connect.
    const std::array<std::pair<widgets::SpeedButton*, FormCommand>, 13> routes{{
        {c.AcquireButton, FormCommand::AcquireButton},
        {c.StopButton, FormCommand::StopButton},
        {c.ReviewButton, FormCommand::ReviewButton},
        {c.FastButton, FormCommand::FastButton},
        {c.CenterIndexButton, FormCommand::CenterIndexButton},
        {c.SetFrequencyButton, FormCommand::SetFrequencyButton},
        {c.SetInterpolationButton, FormCommand::SetInterpolationButton},
        {c.EncoderSignalButton, FormCommand::EncoderSignalButton},
        {c.SignalStrengthButton, FormCommand::SignalStrengthButton},
        {c.PositionButton, FormCommand::PositionButton},
        {c.ResetAlarmsButton, FormCommand::ResetAlarmsButton},
        {c.AlarmHistoryButton, FormCommand::AlarmHistoryButton},
        {c.ResetPositionButton, FormCommand::ResetPositionButton},
    }};
    for (const auto& [button, command] : routes) {
        // The command is copied into the lambda, since the table is gone when the button is
        // clicked.
        connect(button, &widgets::SpeedButton::clicked, this,
                [this, command = command] { emit commandTriggered(command); });
    }
}

double TMainForm::gaugeHeight() const {
    return geometry_.constants().gaugeHeight;
}

// Derived from where the bar stands now, so it holds only after the geometry has been applied. A
// bar at y 100 gives 81, half of the 38-pixel pointer above it.
int TMainForm::gaugeOffset() const {
    return gaugeOffsetForBarTop(components_->SignalBar->y());
}

void TMainForm::showForLayout() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The available area leaves out task bars and the like; without a screen the size given to the
    // constructor stands in.
    const QRect available =
        screen != nullptr ? screen->availableGeometry() : QRect(QPoint(0, 0), screenSize_);
    if (placement_.maximised) {
        // Without a window manager a maximise request is not honoured: start at the full size anyway.
        setGeometry(available);
        showMaximized();
        return;
    }
    // The placement was computed from the full screen size at construction, and the available area
    // may be narrower. With 1280 wanted and 1920 available, the window starts 320 pixels from the
    // left.
    const int width = std::min(placement_.normalWidth, available.width());
    resize(width, available.height());
    move(available.x() + (available.width() - width) / 2, available.y());
    showNormal();
    // The full height was asked for the window itself; with its frame known it must still fit.
    dialogs::keepOnScreen(*this);
}

GraphPaintBox& TMainForm::graphBox() {
    return *components_->GraphBox;
}

// The mode is stored in the canvas alone. None of the Show methods below calls this, so a caller
// switching displays has to see to the mode as well.
void TMainForm::setCurrentDisplay(core::DisplayMode display) {
    canvas_->setDisplay(display);
}

core::DisplayMode TMainForm::currentDisplay() const {
    return canvas_->display();
}

// The clear methods wipe the image before drawing the grid; the draw methods lay the lines over
// whatever is already plotted.
void TMainForm::clearEncoderPlot() {
    graphBox().clearWithGrid(encoderGrid());
}
void TMainForm::drawEncoderGrid() {
    graphBox().drawGrid(encoderGrid());
}
void TMainForm::clearGraph() {
    graphBox().clearWithGrid(graphGrid());
}
void TMainForm::drawGraphGrid() {
    graphBox().drawGrid(graphGrid());
}
void TMainForm::clearPlotArea() {
    graphBox().clear();
}

void TMainForm::ShowStatusAndSetupDisplay(bool demoMode) {
    setup_->showStatusAndSetup(demoMode);
    // Arranging the components does not by itself redraw the frames and bevels beneath them.
    canvas_->update();
}

void TMainForm::ShowEncoderSignalDisplay(int encoderPlotType, bool demoMode) {
    setup_->showEncoderSignal(encoderPlotType, demoMode);
    canvas_->update();
}

void TMainForm::ShowSignalStrengthDisplay(const QString& units, bool demoMode) {
    setup_->showSignalStrength(units, demoMode);
    canvas_->update();
}

void TMainForm::ShowEncoderPositionDisplay(int positionPlotType, const QString& units, bool live,
                                           bool demoMode) {
    setup_->showEncoderPosition(positionPlotType, units, live, demoMode);
    canvas_->update();
}

void TMainForm::showEncoderPlotType(int encoderPlotType) {
    setup_->showEncoderPlotType(encoderPlotType);
}

void TMainForm::showPositionPlotType(int positionPlotType, const QString& units) {
    setup_->showPositionPlotType(positionPlotType, units);
}

// Works for both lists by component name and sets the state outright, whatever it was before.
void TMainForm::setControlsEnabled(std::span<const char* const> buttons,
                                   std::span<const char* const> menuItems, bool enabled) {
    for (const char* name : buttons) {
        // A name that finds no component is passed over silently, so a misspelt entry simply
        // leaves its button unchanged.
        if (QWidget* button = components_->byName(QString::fromLatin1(name))) {
            button->setEnabled(enabled);
        }
    }
    for (const char* name : menuItems) {
        menu_->setEnabled(QString::fromLatin1(name), enabled);
    }
    canvas_->update(); // the bevels follow the buttons
}

// Disabling also shows the wait cursor, so each disabling path, including a failing one, must end
// in an enabling call. Calls are not counted: a single enabling call undoes several disabling
// ones.
void TMainForm::EnableCommandControls(bool enable) {
    setControlsEnabled(enabling::commandButtons(), enabling::commandMenuItems(), enable);
    setBusyCursor(!enable);
}

// Searching for the electronics is the one item enabled here while the listed controls are
// switched off. applyLiveModeEnabling uses the same lists with the opposite values, so a control
// added to a list is handled in both directions.
void TMainForm::applyDemoModeEnabling() {
    menu_->setEnabled(QStringLiteral("SearchForElectronics1"), true);
    setControlsEnabled(enabling::demoModeButtons(), enabling::demoModeMenuItems(), false);
    components_->PlotTypeGroup->setEnabled(false);
}

void TMainForm::applyLiveModeEnabling() {
    menu_->setEnabled(QStringLiteral("SearchForElectronics1"), false);
    setControlsEnabled(enabling::demoModeButtons(), enabling::demoModeMenuItems(), true);
    components_->PlotTypeGroup->setEnabled(true);
}

void TMainForm::setMenuItemEnabled(const QString& name, bool enabled) {
    menu_->setEnabled(name, enabled);
}

void TMainForm::setBusyCursor(bool busy) {
    if (busy) {
        setCursor(Qt::WaitCursor);
    } else {
        // Removes the window's own cursor instead of restoring an earlier one, so any other cursor
        // set on the form is lost.
        unsetCursor();
    }
}

void TMainForm::applyStatusUpdate(const status::StatusUpdate& update) {
    // The qualifier is needed because the member of the same name hides the free function; without
    // it the call would look for a member overload.
    main::applyStatusUpdate(*components_, update);
}

void TMainForm::ResetAlarmLamps() {
    resetAlarmLamps(*components_);
}

void TMainForm::showElapsedTime(const QString& text) {
    components_->TimeText2->setText(text);
}

void TMainForm::showInterpolationAndFrequency(const QString& interpolation,
                                              const std::optional<QString>& frequency) {
    components_->InterpolationBox->setText(interpolation);
    // No value means the frequency is left as displayed, whereas an empty string would blank the
    // box.
    if (frequency) {
        components_->FrequencyBox->setText(*frequency);
    }
}

void TMainForm::setUnitsText(const QString& units) {
    components_->UnitsBox->setText(units);
}

void TMainForm::setResolutionText(const QString& resolution) {
    components_->ResolutionBox->setText(resolution);
}

void TMainForm::ResetButtonFonts() {
    highlighter_->resetAll();
}

void TMainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Back from the program's own windows (its messages, dialogs, menus, the Alignment window) the
    // figures stay: they are still what the technician was looking at.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
        activationOrigin_->cameFromOutside()) {
        emit formActivated();
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // While interception is on, the window stays open and the receiver of closeRequested decides.
    // Interception must be off before close() is called again, or that request is turned into
    // another signal.
    if (interceptClose_) {
        event->ignore();
        emit closeRequested();
        return;
    }
    QMainWindow::closeEvent(event);
}

} // namespace orvex::main
