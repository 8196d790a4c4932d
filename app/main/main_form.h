// The main window: every component of the four displays, the menu, the painted frames and gauge
// words, button highlighting, and the operations that change what the window shows. It decides
// nothing: clicks become FormCommand signals for the controller, which calls back the operations
// below.
#pragma once

#include "core/display_mode.h"
#include "eval/status/status_update.h"
#include "main/form_command.h"
#include "main/form_geometry.h"
#include "main/layout_size.h"
#include "main/plot_grid.h"

#include <QMainWindow>
#include <QSize>
#include <memory>
#include <optional>
#include <span>

namespace orvex::main {

class ActivationOrigin;
class ButtonHighlighter;
class DisplaySetup;
class FormCanvas;
class FormComponents;
class GraphPaintBox;
class MainMenu;

// The screen the layout is chosen for.
struct ScreenInfo {
    QSize size;
    double logicalDpi = 96.0;
};

// The primary screen's size and logical resolution.
ScreenInfo primaryScreenInfo();

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // The layout is chosen once, from `screen`.
    explicit TMainForm(const ScreenInfo& screen, QWidget* parent = nullptr);
    // The layout for the primary screen.
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    LayoutSize layoutSize() const { return placement_.size; }
    const WindowPlacement& placement() const { return placement_; }
    double gaugeHeight() const;
    int gaugeOffset() const;

    // Shows the window maximised or as a normal window of the layout's width.
    void showForLayout();

    FormComponents& components() { return *components_; }
    const FormComponents& components() const { return *components_; }
    MainMenu& menu() { return *menu_; }
    GraphPaintBox& graphBox();
    const FormFrames& frames() const { return frames_; }

    // What the window paints around the components; Engineering paints nothing.
    void setCurrentDisplay(core::DisplayMode display);
    core::DisplayMode currentDisplay() const;

    // The plot area: black, and the grids of the current layout size.
    PlotGrid encoderGrid() const { return encoderPlotGrid(layoutSize()); }
    PlotGrid graphGrid() const { return main::graphGrid(layoutSize()); }
    void clearEncoderPlot(); // black with the encoder signal grid
    void drawEncoderGrid();
    void clearGraph(); // black with the graph grid
    void drawGraphGrid();
    void clearPlotArea(); // black, no grid

    // Display set-ups (the parts that concern components only).
    void ShowStatusAndSetupDisplay(bool demoMode);
    void ShowEncoderSignalDisplay(int encoderPlotType, bool demoMode);
    void ShowSignalStrengthDisplay(const QString& units, bool demoMode);
    void ShowEncoderPositionDisplay(int positionPlotType, const QString& units, bool live, bool demoMode);
    void showEncoderPlotType(int encoderPlotType);
    void showPositionPlotType(int positionPlotType, const QString& units);

    // Enabling.
    void EnableCommandControls(bool enable); // also the hourglass while disabled
    void applyDemoModeEnabling();
    void applyLiveModeEnabling();
    void setMenuItemEnabled(const QString& name, bool enabled);
    void setBusyCursor(bool busy);

    // The Status and Setup display's readouts.
    void applyStatusUpdate(const status::StatusUpdate& update);
    void ResetAlarmLamps();
    void showElapsedTime(const QString& text);
    void showInterpolationAndFrequency(const QString& interpolation, const std::optional<QString>& frequency);
    void setUnitsText(const QString& units);
    void setResolutionText(const QString& resolution);

    // Every speed button back to the normal font.
    void ResetButtonFonts();

    // While set, closing the window only emits closeRequested (the controller asks and ends the
    // program itself). Not set: the window closes.
    void setInterceptClose(bool intercept) { interceptClose_ = intercept; }

signals:
    void commandTriggered(main::FormCommand command);
    void plotTypeClicked(int index);
    // The window came to the front from outside the program: first shown, back from another
    // application, restored. Not when it becomes active again after one of the program's own windows
    // (a message, a dialog, a menu, the Alignment window).
    void formActivated();
    void closeRequested();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setControlsEnabled(std::span<const char* const> buttons, std::span<const char* const> menuItems,
                            bool enabled);
    void connectButtons();

    WindowPlacement placement_;
    QSize screenSize_;
    FormGeometry geometry_;
    FormCanvas* canvas_;
    std::unique_ptr<FormComponents> components_;
    MainMenu* menu_;
    ButtonHighlighter* highlighter_;
    ActivationOrigin* activationOrigin_;
    std::unique_ptr<DisplaySetup> setup_;
    FormFrames frames_;
    bool interceptClose_ = false;
};

} // namespace orvex::main
