// The widget side of the four display set-ups: captions, which components are shown, plot area size
// and value labels, and the menu items that only the Status and Setup display offers.
#pragma once

#include "main/form_geometry.h"

#include <QList>
#include <QString>

class QWidget;

namespace orvex::main {

class FormComponents;
class MainMenu;

class DisplaySetup {
public:
    DisplaySetup(FormComponents& components, MainMenu& menu, const FormGeometry& geometry);

    void showStatusAndSetup(bool demoMode);
    void showEncoderSignal(int encoderPlotType, bool demoMode);
    void showSignalStrength(const QString& units, bool demoMode);
    // live: the display's data is acquired live (its time labels then keep their texts).
    void showEncoderPosition(int positionPlotType, const QString& units, bool live, bool demoMode);

    // The plot-type selector's effect on the texts: the description, and for the position plot the
    // axis captions and which of the two scales is shown.
    void showEncoderPlotType(int encoderPlotType);
    void showPositionPlotType(int positionPlotType, const QString& units);

    // Components of the Status and Setup display, and those of the plot area.
    QList<QWidget*> statusComponents() const;
    QList<QWidget*> plotComponents() const;

private:
    void beginPlotDisplay(QSize plot, bool demoMode);
    void setLeftPanelCaptions(const QString& heading, const QString& center, const QString& interpolation,
                              const QString& frequency);
    void setMenuItemsEnabled(bool enabled);

    FormComponents& c_;
    MainMenu& menu_;
    const FormGeometry& geometry_;
};

} // namespace orvex::main
