/*
 * Switches the window's widgets between the Status and Setup display and the three plot displays.
 * Each plot set-up first calls beginPlotDisplay, which hides the status widgets, sizes the plot
 * area and shows what the plots share, and then applies its own texts and visibility. Nothing
 * records which display came before, so a set-up has to settle the visibility of the widgets
 * another one may have changed. Three left-panel buttons serve several roles under changing
 * captions, and in demo mode the set-ups do not enable controls again.
 */
#include "main/display_setup.h"

#include "dialogs/radio_group.h"
#include "main/enabling_sets.h"
#include "main/form_components.h"
#include "main/graph_paint_box.h"
#include "main/main_menu.h"
#include "main/plot_texts.h"
#include "widgets/lamp_shape.h"
#include "widgets/speed_button.h"
#include "widgets/value_box.h"

#include <QFrame>
#include <QLabel>

namespace orvex::main {

namespace {

const QColor kWhite{255, 255, 255};
const QColor kLime{0, 255, 0};
const QColor kRed{255, 0, 0};

void setVisible(const QList<QWidget*>& widgets, bool visible) {
    for (QWidget* widget : widgets) {
        widget->setVisible(visible);
    }
}

// Works on a copy of the label's own palette, so its other colours survive. setColor without a
// group changes the text for the active, inactive and disabled states alike.
void setLabel(QLabel* label, const QString& text, const QColor& colour) {
    label->setText(text);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
}

// Writes texts to consecutive labels from index first on. Indexing is unchecked, so first plus the
// number of texts must not exceed N: with YValue (N = 10), first = 5 and five texts reach indices
// 5 to 9, which are YValue6 to YValue10.
template <std::size_t N>
void setLabels(const std::array<QLabel*, N>& labels, std::size_t first, const QStringList& texts,
               const QColor& colour) {
    for (qsizetype i = 0; i < texts.size(); ++i) {
        setLabel(labels[first + static_cast<std::size_t>(i)], texts[i], colour);
    }
}

} // namespace

DisplaySetup::DisplaySetup(FormComponents& components, MainMenu& menu, const FormGeometry& geometry)
    : c_(components), menu_(menu), geometry_(geometry) {}

// The three left-panel buttons are absent because no set-up hides them; they only change captions.
// The gauge words are absent because they stay hidden in every display.
QList<QWidget*> DisplaySetup::statusComponents() const {
    return {c_.PositionText,
            c_.EncoderPositionText,
            c_.UnitsBox,
            c_.ResetPositionButton,
            c_.SignalLevelText,
            c_.SignalBar,
            c_.StrengthPointer,
            c_.StatusText,
            c_.IndexText,
            c_.InterpolationText,
            c_.ResolutionText,
            c_.FrequencyText,
            c_.IndexBox,
            c_.InterpolationBox,
            c_.ResolutionBox,
            c_.FrequencyBox,
            c_.IndexShape,
            c_.AlarmsText,
            c_.YellowAlarmText,
            c_.RedAlarmText,
            c_.OverSignalText,
            c_.YellowShape,
            c_.RedShape,
            c_.OverSignalShape,
            c_.ResetAlarmsButton,
            c_.AlarmHistoryButton,
            c_.DataPlotsText,
            c_.EncoderSignalButton,
            c_.SignalStrengthButton,
            c_.PositionButton};
}

// Holds whatever a plot set-up can show, so hiding this list clears the plot area no matter which
// plot was active.
QList<QWidget*> DisplaySetup::plotComponents() const {
    QList<QWidget*> widgets{
        c_.GraphBox,     c_.LeftPanel,           c_.TopPanel,     c_.RightPanel,      c_.BottomPanel,
        c_.PlotNameText, c_.PlotDescriptionText, c_.YAxisTextTop, c_.YAxisTextBottom, c_.XAxisText,
        c_.PlotTypeGroup};
    for (QLabel* value : c_.YValue) {
        widgets << value;
    }
    for (QLabel* value : c_.XValue) {
        widgets << value;
    }
    return widgets;
}

void DisplaySetup::setLeftPanelCaptions(const QString& heading, const QString& center,
                                        const QString& interpolation, const QString& frequency) {
    c_.SetupText->setText(heading);
    // The headings differ in length, so the label is resized to fit the new text.
    c_.SetupText->adjustSize();
    c_.CenterIndexButton->setText(center);
    c_.SetInterpolationButton->setText(interpolation);
    c_.SetFrequencyButton->setText(frequency);
}

void DisplaySetup::setMenuItemsEnabled(bool enabled) {
    for (const char* name : enabling::statusDisplayMenuItems()) {
        menu_.setEnabled(QString::fromLatin1(name), enabled);
    }
}

// The menu items are enabled again only outside demo mode. All eight are also in the demo-mode
// list, so enabling them here would undo what demo mode disabled.
void DisplaySetup::showStatusAndSetup(bool demoMode) {
    setLeftPanelCaptions(QStringLiteral("Setup"), QStringLiteral("Center Index"),
                         QStringLiteral("Set Interpolation"), QStringLiteral("Set Frequency"));
    setVisible(statusComponents(), true);
    setVisible({c_.OptimalText, c_.GoodText, c_.MarginalText, c_.PoorText}, false);
    setVisible(plotComponents(), false);
    if (!demoMode) {
        setMenuItemsEnabled(true);
    }
}

// Common start of the three plot set-ups. It leaves YValue6 to YValue10, the axis captions and the
// plot-type selector as the previous display had them, so each caller must show or hide those
// itself.
void DisplaySetup::beginPlotDisplay(QSize plot, bool demoMode) {
    setLeftPanelCaptions(QStringLiteral("Options"), QStringLiteral("Save Data"),
                         QStringLiteral("Plot Settings"), QStringLiteral("Back To Main"));
    setMenuItemsEnabled(false);
    setVisible(statusComponents(), false);
    for (QLabel* band : c_.bandImages()) {
        band->hide();
    }
    setVisible({c_.OptimalText, c_.GoodText, c_.MarginalText, c_.PoorText}, false);
    // This button reads Plot Settings here, so it is made usable whatever its state was in its
    // other role. In demo mode it is left alone, being one of the buttons that mode disables.
    if (!demoMode) {
        c_.SetInterpolationButton->setEnabled(true);
        c_.SetInterpolationButton->show();
    }
    geometry_.placePlotArea(c_, plot);
    QList<QWidget*> shown{c_.GraphBox,    c_.LeftPanel,    c_.TopPanel,           c_.RightPanel,
                          c_.BottomPanel, c_.PlotNameText, c_.PlotDescriptionText};
    // Only the first five Y labels are switched on; the other five carry the velocity scale of the
    // position plot.
    for (std::size_t i = 0; i < 5; ++i) {
        shown << c_.XValue[i] << c_.YValue[i];
    }
    setVisible(shown, true);
}

void DisplaySetup::showEncoderSignal(int encoderPlotType, bool demoMode) {
    const int side = geometry_.constants().encoderPlotSide;
    beginPlotDisplay(QSize(side, side), demoMode);
    c_.PlotNameText->setText(QStringLiteral(" Encoder Signal Graph"));
    c_.PlotTypeGroup->setTitle(QStringLiteral("Signals to Display"));
    // The items are replaced before showEncoderPlotType selects one, because the index refers to
    // the new list.
    c_.PlotTypeGroup->setItems(encoderPlotTypeItems());
    showEncoderPlotType(encoderPlotType);
    // Both axes have 0% in the middle and 100% at either end, which is why one list serves both
    // and the plot area is square.
    const QStringList percent{QStringLiteral("100%"), QStringLiteral("50%"), QStringLiteral("0%"),
                              QStringLiteral("50%"), QStringLiteral("100%")};
    setLabels(c_.YValue, 0, percent, kWhite);
    setLabels(c_.XValue, 0, percent, kWhite);
    // The position plot leaves these visible and beginPlotDisplay does not touch them, so they are
    // hidden here.
    setVisible({c_.YValue[5], c_.YValue[6], c_.YValue[7], c_.YValue[8], c_.YValue[9], c_.YAxisTextTop,
                c_.YAxisTextBottom, c_.XAxisText},
               false);
    c_.PlotTypeGroup->show();
}

void DisplaySetup::showSignalStrength(const QString& units, bool demoMode) {
    beginPlotDisplay(geometry_.constants().graph, demoMode);
    c_.PlotNameText->setText(QStringLiteral(" Encoder Signal Strength Graph"));
    c_.PlotDescriptionText->setText(QStringLiteral("encoder signal strength  vs.  position"));
    c_.XAxisText->setText(strengthAxisCaption(units));
    setLabels(c_.YValue, 0,
              {QStringLiteral("100%"), QStringLiteral("75%"), QStringLiteral("50%"), QStringLiteral("25%"),
               QStringLiteral("0%")},
              kWhite);
    setLabels(c_.XValue, 0,
              {QStringLiteral("1.00"), QStringLiteral("0.75"), QStringLiteral("0.50"), QStringLiteral("0.25"),
               QStringLiteral("0")},
              kWhite);
    setVisible({c_.YValue[5], c_.YValue[6], c_.YValue[7], c_.YValue[8], c_.YValue[9], c_.YAxisTextTop,
                c_.YAxisTextBottom, c_.PlotTypeGroup},
               false);
    // Shown explicitly because the encoder signal display hides it.
    c_.XAxisText->show();
}

void DisplaySetup::showEncoderPosition(int positionPlotType, const QString& units, bool live, bool demoMode) {
    beginPlotDisplay(geometry_.constants().graph, demoMode);
    c_.PlotNameText->setText(QStringLiteral(" Encoder Position Graph"));
    c_.PlotDescriptionText->setText(QStringLiteral("Encoder Position vs. Time"));
    c_.PlotTypeGroup->setTitle(QStringLiteral("Plots to Display"));
    c_.PlotTypeGroup->setItems(positionPlotTypeItems());
    // Selected here because showPositionPlotType, unlike showEncoderPlotType, does not touch the
    // selector.
    c_.PlotTypeGroup->setItemIndex(clampPlotType(positionPlotType));
    const QStringList fractions{QStringLiteral("1.00"), QStringLiteral("0.75"), QStringLiteral("0.50"),
                                QStringLiteral("0.25"), QStringLiteral("0")};
    // The colours match the axis captions: lime for position in YValue1 to YValue5, red for
    // velocity in YValue6 to YValue10.
    setLabels(c_.YValue, 0, fractions, kLime);
    setLabels(c_.YValue, 5, fractions, kRed);
    if (!live) {
        // XValue5 (left) to XValue1 (right).
        setLabels(c_.XValue, 0,
                  {QStringLiteral("1.0"), QStringLiteral("0.7"), QStringLiteral("0.5"), QStringLiteral("0.2"),
                   QStringLiteral("0")},
                  kWhite);
    }
    // Everything is shown first, then showPositionPlotType hides the scale that the plot type
    // leaves out. In the opposite order both scales would end up visible for every type.
    setVisible({c_.YValue[5], c_.YValue[6], c_.YValue[7], c_.YValue[8], c_.YValue[9], c_.PlotTypeGroup,
                c_.YAxisTextTop, c_.YAxisTextBottom, c_.XAxisText},
               true);
    showPositionPlotType(positionPlotType, units);
}

void DisplaySetup::showEncoderPlotType(int encoderPlotType) {
    c_.PlotTypeGroup->setItemIndex(clampPlotType(encoderPlotType));
    c_.PlotDescriptionText->setText(encoderPlotDescription(encoderPlotType));
}

// Position and velocity are switched independently. For a type that shows position alone, YValue1
// to YValue5 and the top caption are visible, while YValue6 to YValue10 are hidden and the bottom
// caption is emptied and hidden.
void DisplaySetup::showPositionPlotType(int positionPlotType, const QString& units) {
    c_.PlotDescriptionText->setText(positionPlotDescription(positionPlotType));
    c_.XAxisText->setText(timeAxisCaption());
    const bool position = showsPosition(positionPlotType);
    const bool velocity = showsVelocity(positionPlotType);
    c_.YAxisTextTop->setText(position ? positionAxisCaption(units) : QString());
    c_.YAxisTextBottom->setText(velocity ? velocityAxisCaption(units) : QString());
    c_.YAxisTextTop->setVisible(position);
    c_.YAxisTextBottom->setVisible(velocity);
    for (std::size_t i = 0; i < 5; ++i) {
        c_.YValue[i]->setVisible(position);
        c_.YValue[i + 5]->setVisible(velocity);
    }
}

} // namespace orvex::main
