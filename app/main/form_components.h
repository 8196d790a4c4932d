// Every component of the main window, created once on the window's canvas and named as the window
// description names it. Geometry and fonts are set by FormGeometry; what is shown by the display
// set-ups.
#pragma once

#include <QHash>
#include <QString>
#include <array>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace orvex::widgets {
class LampShape;
class SpeedButton;
class ValueBox;
} // namespace orvex::widgets

namespace orvex::dialogs {
class RadioGroup;
} // namespace orvex::dialogs

namespace orvex::main {

class GraphPaintBox;

class FormComponents {
public:
    explicit FormComponents(QWidget* canvas);
    FormComponents(const FormComponents&) = delete;
    FormComponents& operator=(const FormComponents&) = delete;

    // The component with that object name, or null.
    QWidget* byName(const QString& name) const { return byName_.value(name); }
    const QHash<QString, QWidget*>& all() const { return byName_; }

    // acquisition row
    QLabel* DataAcquisitionText;
    widgets::SpeedButton* AcquireButton;
    widgets::SpeedButton* StopButton;
    widgets::SpeedButton* ReviewButton;
    widgets::SpeedButton* FastButton;
    QLabel* TimeText;
    widgets::ValueBox* TimeText2;

    // logo
    QLabel* Logo;
    QLabel* Logo800;
    QLabel* LogoText1;
    QLabel* LogoText2;
    QLabel* LogoText3;
    QLabel* LogoText4;

    // left panel
    QLabel* SetupText;
    widgets::SpeedButton* CenterIndexButton;
    widgets::SpeedButton* SetFrequencyButton;
    widgets::SpeedButton* SetInterpolationButton;
    QLabel* DataPlotsText;
    widgets::SpeedButton* EncoderSignalButton;
    widgets::SpeedButton* SignalStrengthButton;
    widgets::SpeedButton* PositionButton;
    dialogs::RadioGroup* PlotTypeGroup;

    // position readout
    QLabel* PositionText;
    QLabel* EncoderPositionText;
    QLabel* UnitsBox;
    widgets::SpeedButton* ResetPositionButton;

    // status
    QLabel* StatusText;
    QLabel* IndexText;
    QLabel* InterpolationText;
    QLabel* ResolutionText;
    QLabel* FrequencyText;
    widgets::ValueBox* IndexBox;
    widgets::ValueBox* InterpolationBox;
    widgets::ValueBox* ResolutionBox;
    widgets::ValueBox* FrequencyBox;
    widgets::LampShape* IndexShape;

    // alarms
    QLabel* AlarmsText;
    QLabel* YellowAlarmText;
    QLabel* RedAlarmText;
    QLabel* OverSignalText;
    widgets::LampShape* YellowShape;
    widgets::LampShape* RedShape;
    widgets::LampShape* OverSignalShape;
    widgets::SpeedButton* ResetAlarmsButton;
    widgets::SpeedButton* AlarmHistoryButton;

    // signal-level gauge
    QLabel* SignalLevelText;
    QLabel* SignalBar;
    QLabel* greenleft;
    QLabel* greenright;
    QLabel* darkgreenleft;
    QLabel* darkgreenright;
    QLabel* yellowleft;
    QLabel* yellowright;
    QLabel* redleft;
    QLabel* redright;
    QLabel* StrengthPointer;
    QLabel* OptimalText;
    QLabel* GoodText;
    QLabel* MarginalText;
    QLabel* PoorText;

    // graph area
    GraphPaintBox* GraphBox;
    QFrame* LeftPanel;
    QFrame* TopPanel;
    QFrame* RightPanel;
    QFrame* BottomPanel;
    QLabel* PlotNameText;
    QLabel* PlotDescriptionText;
    QLabel* YAxisTextTop;
    QLabel* YAxisTextBottom;
    QLabel* XAxisText;
    std::array<QLabel*, 10> YValue{}; // YValue[0] is YValue1
    std::array<QLabel*, 5> XValue{};  // XValue[0] is XValue1

    // never visible: they carry the normal and the highlight button font
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // The thirteen speed buttons.
    std::array<widgets::SpeedButton*, 13> speedButtons() const;
    // Band images from the top of the gauge down, left half then right half.
    std::array<QLabel*, 8> bandImages() const;
    std::array<QFrame*, 4> borderPanels() const;

private:
    QLabel* label(const QString& name, const QString& text);
    QLabel* picture(const QString& name, const QString& resource);
    widgets::SpeedButton* button(const QString& name, const QString& caption);
    widgets::ValueBox* box(const QString& name, const QString& text);
    widgets::LampShape* lamp(const QString& name);
    QFrame* panel(const QString& name);
    QPushButton* hiddenButton(const QString& name);
    template <typename W>
    W* named(W* widget);

    QWidget* canvas_;
    QHash<QString, QWidget*> byName_;
};

} // namespace orvex::main
