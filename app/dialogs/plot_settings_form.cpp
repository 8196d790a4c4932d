/*
 * Lets the user edit the plot length and fixed limits of the current plot, and hands them over as
 * one checked entry. Each show reloads the boxes from the host's settings and the link's ranges,
 * and remembers the raw value behind each text. Apply reads the boxes back, takes the remembered
 * value where the text was not touched, converts the rest to raw counts, and reaches the host
 * after all checks pass. A refused entry leaves the window open with the typed texts. The plot
 * chosen at show time stays in prepared_ and decides the later checks and the entry's display.
 */
#include "dialogs/plot_settings_form.h"

#include "core/number_format.h"
#include "core/plot_range_units.h"
#include "dialogs/dialog_placement.h"
#include "dialogs/named_widgets.h"
#include "dialogs/plot_limit_rules.h"
#include "link/electronics_link.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace orvex::dialogs {

namespace {

const QString kInvalidNumber =
    QStringLiteral("Invalid number entered.  Please verify all numbers are correct and retry.");
const QString kPositionRangeTooNarrow =
    QStringLiteral("The maximum position must be at least one count above the minimum position.  "
                   "Please verify all numbers are correct and retry.");
const QString kVelocityRangeTooNarrow =
    QStringLiteral("The maximum velocity is too close to the minimum velocity to be drawn.  "
                   "Please verify all numbers are correct and retry.");
const QString kUnitsUnknown =
    QStringLiteral("The plot limits cannot be converted while the position units are not known.  "
                   "Tick the AutoScale box or load a data file first.");

// Text and value are stored together because the text may be rounded for display. Setting a box's
// text without going through here would make `unchanged` compare with an outdated text.
template <typename T>
void showIn(QLineEdit& box, ShownValue<T>& shown, T value, const QString& text) {
    box.setText(text);
    shown = ShownValue<T>{text, value};
}

// Compares characters, not numbers: retyping the shown text counts as unchanged, while "1.50" in
// place of a shown "1.5" counts as an edit and is parsed.
template <typename T>
bool unchanged(const QLineEdit& box, const ShownValue<T>& shown) {
    return box.text() == shown.text;
}

// Empty when the text does not parse; the callers turn that into a warning.
std::optional<double> readNumber(const QLineEdit& box) {
    return core::numfmt::parseNumber(box.text().toStdString());
}

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false); // Enter applies only from the value box
    return button;
}

} // namespace

TPlotSettingsForm::TPlotSettingsForm(PlotSettingsHost& host, QWidget* parent)
    : QDialog(parent, dialogFrameFlags(false)), host_(host) {
    setObjectName(QStringLiteral("PlotSettingsForm"));
    setModal(false);

    displaymemo_ = new QLabel(this);
    displaymemo_->setObjectName(QStringLiteral("displaymemo"));
    displaymemo_->setTextFormat(Qt::PlainText);
    displaymemo_->setAlignment(Qt::AlignCenter);
    displaymemo_->setWordWrap(true);
    displaybox_ = makeEdit(QStringLiteral("displaybox"), this);
    // The filter catches Enter in this box; see eventFilter.
    displaybox_->installEventFilter(this);

    checkBox1_ = new QCheckBox(QStringLiteral("AutoScale Position"), this);
    checkBox1_->setObjectName(QStringLiteral("CheckBox1"));
    // Set before toggled is connected below, so no slot runs while the other controls are still
    // missing. The call at the end of the constructor sets the boxes' first state instead.
    checkBox1_->setChecked(true);

    label1_ = makePlainLabel(QStringLiteral("Label1"), QStringLiteral("Minimum Position"), this);
    edit1_ = makeEdit(QStringLiteral("Edit1"), this);
    label2_ = makePlainLabel(QStringLiteral("Label2"), QStringLiteral("Maximum Position"), this);
    edit2_ = makeEdit(QStringLiteral("Edit2"), this);
    label3_ = makePlainLabel(QStringLiteral("Label3"), QStringLiteral("Minimum Velocity"), this);
    edit3_ = makeEdit(QStringLiteral("Edit3"), this);
    label4_ = makePlainLabel(QStringLiteral("Label4"), QStringLiteral("Maximum Velocity"), this);
    edit4_ = makeEdit(QStringLiteral("Edit4"), this);

    applybutton_ = makeButton(QStringLiteral("applybutton"), QStringLiteral("Apply"), this);
    bitBtn1_ = makeButton(QStringLiteral("BitBtn1"), QStringLiteral("Cancel"), this);

    auto* limits = new QGridLayout;
    limits->addWidget(label1_, 0, 0);
    limits->addWidget(edit1_, 1, 0);
    limits->addWidget(label2_, 0, 1);
    limits->addWidget(edit2_, 1, 1);
    limits->addWidget(label3_, 2, 0);
    limits->addWidget(edit3_, 3, 0);
    limits->addWidget(label4_, 2, 1);
    limits->addWidget(edit4_, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(applybutton_);
    buttons->addWidget(bitBtn1_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(displaymemo_);
    layout->addWidget(displaybox_);
    layout->addWidget(checkBox1_);
    layout->addLayout(limits);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    connect(checkBox1_, &QCheckBox::toggled, this, &TPlotSettingsForm::CheckBox1Click);
    connect(applybutton_, &QPushButton::clicked, this, &TPlotSettingsForm::applybuttonClick);
    connect(bitBtn1_, &QPushButton::clicked, this, &TPlotSettingsForm::BitBtn1Click);

    CheckBox1Click();
}

// For a display without plot settings prepared_ is emptied and the controls keep their earlier
// contents; Apply then just closes the window, so those leftovers cannot reach the host.
void TPlotSettingsForm::PreparePlotSettings() {
    const core::DisplayMode display = host_.currentDisplay();
    switch (display) {
    case core::DisplayMode::EncoderSignal:
    case core::DisplayMode::SignalStrength:
    case core::DisplayMode::EncoderPosition:
        preparePlot(display);
        break;
    default:
        prepared_.reset();
        break;
    }
}

// Expects one of the three plots that PreparePlotSettings lets through; the last branch takes
// whatever is not one of the first two. Besides the texts it sets the accepted range and the flags
// that CheckBox1Click and applybuttonClick rely on, so a new plot has to set all of them or it
// inherits those of the plot prepared before.
void TPlotSettingsForm::preparePlot(core::DisplayMode display) {
    const core::MainSettings& settings = host_.mainSettings();
    const core::UnitConversion& units = host_.unitConversion();
    const link::ElectronicsLink* link = host_.link();
    const int digits = settings.digits;
    prepared_ = display;

    if (display == core::DisplayMode::EncoderSignal) {
        showIn(*displaybox_, shownValue_, static_cast<double>(settings.lissplot),
               QString::number(settings.lissplot));
        setWindowTitle(QStringLiteral("Encoder Signal Plot Options"));
        displaymemo_->setText(
            QStringLiteral("Enter the number of points to display in Encoder Signal Plot \n\n"
                           " Input range: 5 -1000"));
        accepted_ = core::kPlotSettingRanges.encoderSignalPoints.as<double>();
        // Disabling the check box does not clear it. Its tick may still be off from another plot,
        // and CheckBox1Click then returns early, so the boxes have to be switched off by hand
        // here.
        checkBox1_->setEnabled(false);
        // This plot has no limits: none of the four boxes is offered.
        setPositionBoxesEnabled(false);
        setVelocityBoxesEnabled(false);
        // With both flags clear, Apply reads no limits even if the disabled check box is unticked:
        // the entry then has autoScale false and neither positions nor velocities.
        positionLimitsApply_ = false;
        velocityLimitsApply_ = false;
        return;
    }

    if (display == core::DisplayMode::SignalStrength) {
        showIn(*displaybox_, shownValue_, static_cast<double>(settings.signalplot),
               QString::number(settings.signalplot));
        setWindowTitle(QStringLiteral("Signal Strength Plot Options"));
        displaymemo_->setText(
            QStringLiteral("Enter the number of points to display in Signal Strength Plot \n\n"
                           " Input range: 100 -10000"));
        accepted_ = core::kPlotSettingRanges.signalStrengthPoints.as<double>();
        checkBox1_->setEnabled(true);
        checkBox1_->setText(QStringLiteral("AutoScale Position"));
        // Without a link both limits are offered as zero.
        std::int32_t minimum = 0;
        std::int32_t maximum = 0;
        if (link != nullptr) {
            link->GetSignalStrengthRange(minimum, maximum);
        }
        // The raw count is remembered beside its text in units. Converting a rounded text back
        // could land on a neighbouring count, so an untouched limit must not make that round trip.
        showIn(*edit1_, shownMinimumPosition_, minimum,
               core::limitText(core::positionInUnits(minimum, units), digits));
        showIn(*edit2_, shownMaximumPosition_, maximum,
               core::limitText(core::positionInUnits(maximum, units), digits));
        // velocityBoxesAllowed_ governs which boxes can be edited, velocityLimitsApply_ which are
        // read on Apply. The two have to agree, or the user would be warned about a box that is
        // out of reach.
        velocityBoxesAllowed_ = false;
        positionLimitsApply_ = true;
        velocityLimitsApply_ = false;
    } else {
        showIn(*displaybox_, shownValue_, static_cast<double>(settings.positionplot),
               QString::fromStdString(core::numfmt::general(static_cast<double>(settings.positionplot), 3)));
        setWindowTitle(QStringLiteral("Position and Velocity Plot Options"));
        displaymemo_->setText(
            QStringLiteral("Enter the Time in seconds to display in Position and Velocity Plot \n\n"
                           " Input range: 1.0 - 65.0"));
        accepted_ = core::kPlotSettingRanges.positionSeconds.as<double>();
        checkBox1_->setEnabled(true);
        checkBox1_->setText(QStringLiteral("AutoScale Position and Velocity"));
        std::int32_t minimumPosition = 0;
        std::int32_t maximumPosition = 0;
        float minimumVelocity = 0.0f;
        float maximumVelocity = 0.0f;
        if (link != nullptr) {
            link->GetPositionRanges(minimumPosition, maximumPosition, minimumVelocity, maximumVelocity);
        }
        showIn(*edit1_, shownMinimumPosition_, minimumPosition,
               core::limitText(core::positionInUnits(minimumPosition, units), digits));
        showIn(*edit2_, shownMaximumPosition_, maximumPosition,
               core::limitText(core::positionInUnits(maximumPosition, units), digits));
        showIn(*edit3_, shownMinimumVelocity_, minimumVelocity,
               core::limitText(core::velocityInUnits(minimumVelocity, units), digits));
        showIn(*edit4_, shownMaximumVelocity_, maximumVelocity,
               core::limitText(core::velocityInUnits(maximumVelocity, units), digits));
        velocityBoxesAllowed_ = true;
        positionLimitsApply_ = true;
        velocityLimitsApply_ = true;
    }
    // Has to come after the flags above, since it reads velocityBoxesAllowed_ to decide on the
    // velocity boxes.
    CheckBox1Click();
}

// isEnabledTo(this) asks about the check box itself, leaving aside whether the whole dialog is
// disabled at the moment. A disabled box means the plot has no limits, and the state set by
// preparePlot stays.
void TPlotSettingsForm::CheckBox1Click() {
    if (!checkBox1_->isEnabledTo(this)) {
        return;
    }
    const bool manual = !checkBox1_->isChecked();
    setPositionBoxesEnabled(manual);
    setVelocityBoxesEnabled(manual && velocityBoxesAllowed_);
}

void TPlotSettingsForm::setPositionBoxesEnabled(bool enabled) {
    for (QWidget* widget : std::initializer_list<QWidget*>{label1_, edit1_, label2_, edit2_}) {
        widget->setEnabled(enabled);
    }
}

void TPlotSettingsForm::setVelocityBoxesEnabled(bool enabled) {
    for (QWidget* widget : std::initializer_list<QWidget*>{label3_, edit3_, label4_, edit4_}) {
        widget->setEnabled(enabled);
    }
}

// Checks in the order value, positions, velocities and stops at the first failure, so one press
// gives at most one warning and the host gets either a complete entry or nothing.
void TPlotSettingsForm::applybuttonClick() {
    if (!prepared_) {
        hide();
        return;
    }
    // An untouched box yields the exact setting and not its shown text. The range check below
    // applies to both cases and includes the two ends.
    const std::optional<double> value =
        unchanged(*displaybox_, shownValue_) ? shownValue_.value : readNumber(*displaybox_);
    if (!value || *value > accepted_.maximum || *value < accepted_.minimum) {
        warn(kInvalidNumber);
        return;
    }
    PlotSettingsEntry entry;
    entry.display = *prepared_;
    entry.value = *value;
    // A typed 250.7 gives plotValue 250, while entry.value keeps 250.7.
    entry.plotValue = static_cast<int>(std::trunc(*value));
    entry.autoScale = checkBox1_->isChecked();
    if (!entry.autoScale) {
        if (positionLimitsApply_ && !readPositionLimits(entry)) {
            return;
        }
        if (velocityLimitsApply_ && !readVelocityLimits(entry)) {
            return;
        }
    }
    // Uses hide() and not reject(), which would put the check box back to its state at show time.
    // The window is gone before the host acts on the entry.
    hide();
    host_.ApplyPlotSettings(entry);
}

// Reads one pair of boxes as raw values, or warns and returns nothing. Both texts must parse and
// be in order before the units are looked at, so a typing error is reported ahead of unknown
// units. Equal ends pass here; whether they can be drawn is for the caller to decide.
template <typename Raw, typename ToRaw>
std::optional<std::pair<Raw, Raw>>
TPlotSettingsForm::readLimits(const QLineEdit& minimumBox, const ShownValue<Raw>& minimumShown,
                              const QLineEdit& maximumBox, const ShownValue<Raw>& maximumShown, ToRaw toRaw) {
    const std::optional<double> minimum = readNumber(minimumBox);
    const std::optional<double> maximum = readNumber(maximumBox);
    if (!minimum || !maximum || *maximum < *minimum) {
        warn(kInvalidNumber);
        return std::nullopt;
    }
    const core::UnitConversion& units = host_.unitConversion();
    // Checked even when both texts are untouched, so no limits are accepted without known units.
    if (!core::unitsKnown(units)) {
        warn(kUnitsUnknown);
        return std::nullopt;
    }
    // Each end is decided separately: editing the maximum leaves the remembered minimum exact. An
    // empty result from toRaw is refused below like a text that does not parse.
    const std::optional<Raw> rawMinimum =
        unchanged(minimumBox, minimumShown) ? minimumShown.value : toRaw(*minimum, units);
    const std::optional<Raw> rawMaximum =
        unchanged(maximumBox, maximumShown) ? maximumShown.value : toRaw(*maximum, units);
    if (!rawMinimum || !rawMaximum) {
        warn(kInvalidNumber);
        return std::nullopt;
    }
    // The texts are in order, so counts out of order can only be one shown count and one typed
    // value that shows the same: the two ends are equal.
    return std::pair{*rawMinimum, std::max(*rawMaximum, *rawMinimum)};
}

// Fills entry.positions on success and leaves it empty otherwise. The digits setting goes along
// into the conversion because typed positions are converted with it.
bool TPlotSettingsForm::readPositionLimits(PlotSettingsEntry& entry) {
    const int digits = host_.mainSettings().digits;
    const auto limits = readLimits(*edit1_, shownMinimumPosition_, *edit2_, shownMaximumPosition_,
                                   [digits](double value, const core::UnitConversion& units) {
                                       return core::rawPosition(value, units, digits);
                                   });
    if (!limits) {
        return false;
    }
    const auto [minimum, maximum] = *limits;
    // The two plots differ for equal ends. Signal strength refuses them all. The position plot
    // accepts -5 and -5, since trunc(-4.9) is -4 and gives a width of one, but refuses 5 and 5,
    // since trunc(5.1) is 5 again.
    const bool drawable = *prepared_ == core::DisplayMode::SignalStrength
                              ? strengthRangeDrawable(minimum, maximum)
                              : positionRangeDrawable(minimum, maximum);
    if (!drawable) {
        warn(kPositionRangeTooNarrow);
        return false;
    }
    entry.positions = PositionLimits{minimum, maximum};
    return true;
}

// Equal velocities usually pass: 100 and 100 are widened to about 100.1. At 16777216 neighbouring
// single-precision numbers are 2 apart, so adding 0.1 changes nothing and the range is refused.
bool TPlotSettingsForm::readVelocityLimits(PlotSettingsEntry& entry) {
    const auto limits =
        readLimits(*edit3_, shownMinimumVelocity_, *edit4_, shownMaximumVelocity_, core::rawVelocity);
    if (!limits) {
        return false;
    }
    const auto [minimum, maximum] = *limits;
    if (!velocityRangeDrawable(minimum, maximum)) {
        warn(kVelocityRangeTooNarrow);
        return false;
    }
    entry.velocities = VelocityLimits{minimum, maximum};
    return true;
}

void TPlotSettingsForm::BitBtn1Click() {
    reject();
}

// Overridden because QDialog also comes here for Escape and the close box, so every way of
// cancelling restores the tick. The texts need no such care, since the next show of a plot
// rewrites the ones it uses.
void TPlotSettingsForm::reject() {
    checkBox1_->setChecked(autoScaleWhenShown_);
    CheckBox1Click();
    QDialog::reject();
}

// Blocks until the message is dismissed; the form stays open behind it for correction.
void TPlotSettingsForm::warn(const QString& text) {
    QMessageBox::warning(this, QStringLiteral("Warning"), text);
}

// A spontaneous show, such as restoring the minimised window, must not get past the check:
// preparing again would overwrite what the user has typed. For other shows the tick is noted once
// the plot is prepared, as the state to which cancelling returns.
void TPlotSettingsForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    PreparePlotSettings();
    autoScaleWhenShown_ = checkBox1_->isChecked();
    CheckBox1Click();
    centreOnScreen(*this);
    displaybox_->setFocus(Qt::OtherFocusReason);
    // With the text selected, the first key typed replaces the old value.
    displaybox_->selectAll();
}

// Takes both the main and the keypad Enter, and consumes the press so that it is not handled a
// second time by the line edit or the dialog. Enter in a limit box is not caught here and does not
// apply.
bool TPlotSettingsForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == displaybox_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            applybuttonClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orvex::dialogs
