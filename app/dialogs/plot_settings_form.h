// The plot settings window: how many points the encoder signal and signal strength plots show, how
// many seconds the encoder position plot shows, and whether their vertical scales follow the data
// (AutoScale) or fixed limits. One window serves the three plots; each showing prepares it for the
// current display. Apply validates and hands the values to the main window; Cancel (or Escape) puts
// the AutoScale box back. Shown not modally above the main window; the controls keep their contents.
#pragma once

#include "core/plot_setting_ranges.h"
#include "dialogs/plot_settings_host.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvex::dialogs {

// What the preparation wrote into a box and the exact value that text stands for. A box applied
// unchanged gives this value back, not the rounding of its text (12.25 s shows as "12.3").
template <typename T>
struct ShownValue {
    QString text;
    T value{};
};

class TPlotSettingsForm : public QDialog {
    Q_OBJECT
public:
    // `host` must outlive the window.
    explicit TPlotSettingsForm(PlotSettingsHost& host, QWidget* parent = nullptr);

    // Fills the window for the host's current display (run on every showing); in a display without
    // plot settings nothing is prepared and Apply only closes the window.
    void PreparePlotSettings();
    // Enables the limit boxes that apply while AutoScale is clear; nothing while the box is disabled.
    void CheckBox1Click();
    // Validates the entries; on success hides the window and hands them over. A wrong entry gives a
    // warning and the window stays open.
    void applybuttonClick();
    // Cancel: AutoScale as it was when the window was shown; the window hides, nothing is handed over.
    void BitBtn1Click();

    std::optional<core::DisplayMode> preparedDisplay() const { return prepared_; }
    double acceptedMinimum() const { return accepted_.minimum; }
    double acceptedMaximum() const { return accepted_.maximum; }

    // Escape acts as Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void preparePlot(core::DisplayMode display);
    void setPositionBoxesEnabled(bool enabled);
    void setVelocityBoxesEnabled(bool enabled);
    // The two limits typed into a pair of boxes, converted with toRaw (to counts, or counts per
    // second); a box left as shown gives back the exact value it showed. Warns and gives nothing when
    // a box holds no number, the limits are out of order or the units are not known.
    template <typename Raw, typename ToRaw>
    std::optional<std::pair<Raw, Raw>>
    readLimits(const QLineEdit& minimumBox, const ShownValue<Raw>& minimumShown, const QLineEdit& maximumBox,
               const ShownValue<Raw>& maximumShown, ToRaw toRaw);
    bool readPositionLimits(PlotSettingsEntry& entry);
    bool readVelocityLimits(PlotSettingsEntry& entry);
    void warn(const QString& text);

    PlotSettingsHost& host_;
    std::optional<core::DisplayMode> prepared_;
    core::SettingRange<double> accepted_{0.0, 0.0}; // of the value in the display box
    bool velocityBoxesAllowed_ = false;
    bool positionLimitsApply_ = false;
    bool velocityLimitsApply_ = false;
    bool autoScaleWhenShown_ = true;
    ShownValue<double> shownValue_;
    ShownValue<std::int32_t> shownMinimumPosition_;
    ShownValue<std::int32_t> shownMaximumPosition_;
    ShownValue<float> shownMinimumVelocity_;
    ShownValue<float> shownMaximumVelocity_;

    QLabel* displaymemo_;
    QLineEdit* displaybox_;
    QCheckBox* checkBox1_;
    QLabel* label1_;
    QLineEdit* edit1_;
    QLabel* label2_;
    QLineEdit* edit2_;
    QLabel* label3_;
    QLineEdit* edit3_;
    QLabel* label4_;
    QLineEdit* edit4_;
    QPushButton* applybutton_;
    QPushButton* bitBtn1_;
};

} // namespace orvex::dialogs
