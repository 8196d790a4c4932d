#include "dialogs/encoder_setup_form.h"

#include "core/number_format.h"
#include "core/unit_conversion.h"
#include "dialogs/custom_grating.h"
#include "dialogs/dialog_placement.h"
#include "dialogs/encoder_setup_host.h"
#include "dialogs/named_widgets.h"
#include "dialogs/radio_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>

namespace orvex::dialogs {

namespace {

const QString kMissingFieldsMessage = QStringLiteral("Values must be input for all custom grating fields");
const QString kBadCprMessage =
    QStringLiteral("Counts Per Rev (CPR) must be a whole number from 1 to 99,999,999");
const QString kGratingsFullMessage =
    QStringLiteral("No more gratings can be added: the list holds at most 100 gratings.  "
                   "Remove All Custom Gratings to make room.");
const QString kBadPitchMessage = QStringLiteral("The grating pitch must be a number");

QStringList unitTypeNames() {
    return {QStringLiteral("Linear"), QStringLiteral("Rotary"), QStringLiteral("Encoder Counts")};
}

// Two decimals and at most four significant digits: 20 shows as 20.00, 20.1234 as 20.12.
QString pitchText(float pitch) {
    return QString::fromStdString(core::numfmt::fixed(static_cast<double>(pitch), 4, 2));
}

int longestLineLength(const QStringList& lines) {
    qsizetype longest = 0;
    for (const QString& line : lines) {
        longest = std::max(longest, line.size());
    }
    return static_cast<int>(longest);
}

std::size_t slot(int index) {
    return static_cast<std::size_t>(index);
}

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

TEncoderSetupForm::TEncoderSetupForm(core::MainSettings& settings, EncoderSetupHost& host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), settings_(settings),
      host_(host) {
    setObjectName(QStringLiteral("EncoderSetupForm"));
    setWindowTitle(QStringLiteral("Encoder Setup"));
    setModal(false);
    buildControls();

    // The initial state: grating, custom grating and pitch controls disabled, the check box enabled
    // and clear.
    gratingpitchmemo_->setEnabled(false);
    gratingpitchbox_->setEnabled(false);
    opticaldiametermemo_->setEnabled(false);
    opticaldiameterbox_->setEnabled(false);
    RadioButton1_->setEnabled(true);
    RadioButton1_->setChecked(false);
    checkboxstatus();

    connect(encoderunittypegroup_, &RadioGroup::itemClicked, this,
            &TEncoderSetupForm::encoderunittypegroupClick);
    connect(RadioButton1_, &QCheckBox::toggled, this, &TEncoderSetupForm::checkboxstatus);
    connect(addgratingbutton_, &QPushButton::clicked, this, &TEncoderSetupForm::addgratingbuttonClick);
    connect(Button1_, &QPushButton::clicked, this, &TEncoderSetupForm::Button1Click);
    connect(applybutton_, &QPushButton::clicked, this, &TEncoderSetupForm::applybuttonClick);
    connect(BitBtn2_, &QPushButton::clicked, this, &TEncoderSetupForm::BitBtn2Click);
}

void TEncoderSetupForm::buildControls() {
    encoderunittypegroup_ =
        new RadioGroup(QStringLiteral("encoderunittypegroup"), QStringLiteral("Encoder Unit Type"),
                       RadioGroup::Look::Dialog, this);
    encoderunittypegroup_->setItems(unitTypeNames());
    unittypegroup_ = new RadioGroup(QStringLiteral("unittypegroup"), QStringLiteral("Units to Display"),
                                    RadioGroup::Look::Dialog, this);

    gratingpitchmemo_ =
        makePlainLabel(QStringLiteral("gratingpitchmemo"), QStringLiteral("grating pitch (um)"), this);
    gratingpitchbox_ = makeEdit(QStringLiteral("gratingpitchbox"), this);
    gratingpitchbox_->setReadOnly(true);
    gratingpitchmemo_->setBuddy(gratingpitchbox_);

    gratingGroup_ = new QGroupBox(QStringLiteral("Rotary Grating Configuration"), this);
    gratingGroup_->setObjectName(QStringLiteral("gratinggroup"));
    opticaldiametermemo_ =
        makePlainLabel(QStringLiteral("opticaldiametermemo"), QStringLiteral("Gratings"), gratingGroup_);
    opticaldiameterbox_ = new QComboBox(gratingGroup_);
    opticaldiameterbox_->setObjectName(QStringLiteral("opticaldiameterbox"));
    opticaldiameterbox_->setEditable(false);
    // As wide as the longest standard line, whatever a custom line holds: the size text of a custom
    // grating is copied as typed, and a list that grew with it would widen the window past a small
    // screen. A longer line shows shortened in the box and whole in the open list.
    opticaldiameterbox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    opticaldiameterbox_->setMinimumContentsLength(
        longestLineLength(core::MainSettings::standardGratingDescriptions()));
    RadioButton1_ = new QCheckBox(QStringLiteral("Configure Custom Grating"), gratingGroup_);
    RadioButton1_->setObjectName(QStringLiteral("RadioButton1"));
    Label1_ = makePlainLabel(QStringLiteral("Label1"), QStringLiteral("Grating Size in mm"), gratingGroup_);
    gratingsizebox_ = makeEdit(QStringLiteral("gratingsizebox"), gratingGroup_);
    Label2_ = makePlainLabel(QStringLiteral("Label2"), QStringLiteral("Counts Per Rev (CPR)"), gratingGroup_);
    fprbox_ = makeEdit(QStringLiteral("fprbox"), gratingGroup_);
    addgratingbutton_ =
        makeButton(QStringLiteral("addgratingbutton"), QStringLiteral("Add Custom Grating"), gratingGroup_);
    Button1_ =
        makeButton(QStringLiteral("Button1"), QStringLiteral("Remove All Custom Gratings"), gratingGroup_);

    auto* gratingLayout = new QGridLayout(gratingGroup_);
    gratingLayout->addWidget(opticaldiametermemo_, 0, 0);
    gratingLayout->addWidget(opticaldiameterbox_, 0, 1, 1, 3);
    gratingLayout->addWidget(RadioButton1_, 1, 0, 1, 4);
    gratingLayout->addWidget(Label1_, 2, 0);
    gratingLayout->addWidget(gratingsizebox_, 2, 1);
    gratingLayout->addWidget(Label2_, 2, 2);
    gratingLayout->addWidget(fprbox_, 2, 3);
    gratingLayout->addWidget(addgratingbutton_, 3, 0, 1, 2);
    gratingLayout->addWidget(Button1_, 3, 2, 1, 2);

    applybutton_ = makeButton(QStringLiteral("applybutton"), QStringLiteral("Apply"), this);
    BitBtn2_ = makeButton(QStringLiteral("BitBtn2"), QStringLiteral("Cancel"), this);

    auto* choices = new QHBoxLayout;
    choices->addWidget(encoderunittypegroup_);
    choices->addWidget(unittypegroup_);
    auto* pitchRow = new QHBoxLayout;
    pitchRow->addWidget(gratingpitchmemo_);
    pitchRow->addWidget(gratingpitchbox_);
    pitchRow->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(applybutton_);
    buttons->addWidget(BitBtn2_);

    auto* column = new QVBoxLayout(this);
    column->addLayout(choices);
    column->addLayout(pitchRow);
    column->addWidget(gratingGroup_);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
}

void TEncoderSetupForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) { // shown by the program, not restored by the window system
        FormShow();
        centreOnScreen(*this);
    }
}

void TEncoderSetupForm::keyPressEvent(QKeyEvent* event) {
    // Enter clicks the focused button and nothing else: a typed value is never applied by accident.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && qobject_cast<QPushButton*>(focusWidget()) == nullptr) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TEncoderSetupForm::FormShow() {
    committedGratings_ = settings_.numgratings;
    committedCprs_ = settings_.gratingCprs;
    gratingsAdded_ = false;
    fillFromSettings();
}

void TEncoderSetupForm::fillFromSettings() {
    // A type this window does not know is offered as the default one, Encoder Counts.
    const bool knownType =
        settings_.encodertype >= 0 && settings_.encodertype < encoderunittypegroup_->count();
    encoderunittypegroup_->setItemIndex(knownType ? settings_.encodertype
                                                  : static_cast<int>(core::EncoderType::EncoderCounts));
    encoderunittypegroupClick();

    opticaldiameterbox_->clear();
    opticaldiameterbox_->addItems(settings_.gratingDescriptions.mid(0, gratingLines()));
    const bool listed = settings_.gratingindex >= 0 && settings_.gratingindex < opticaldiameterbox_->count();
    opticaldiameterbox_->setCurrentIndex(listed ? settings_.gratingindex : -1);

    gratingpitchbox_->setText(pitchText(settings_.gratingpitch));
    checkboxstatus();
}

// The gratings that have both a counts-per-revolution entry and a description line.
int TEncoderSetupForm::gratingLines() const {
    const int counted = std::clamp(settings_.numgratings, 0, core::kMaxGratings);
    return static_cast<int>(std::min<qsizetype>(counted, settings_.gratingDescriptions.size()));
}

void TEncoderSetupForm::encoderunittypegroupClick() {
    const int type = encoderunittypegroup_->itemIndex();
    const QStringList names = core::unitNames(type);
    unittypegroup_->setItems(names);
    rotary_ = type == static_cast<int>(core::EncoderType::Rotary);

    if (type == static_cast<int>(core::EncoderType::EncoderCounts)) {
        unittypegroup_->setItemIndex(0);
        unittypegroup_->setEnabled(false);
    } else if (!names.isEmpty()) {
        // The saved unit; an index past the list selects its last entry.
        unittypegroup_->setItemIndex(std::clamp(settings_.unittype, 0, static_cast<int>(names.size()) - 1));
        unittypegroup_->setEnabled(true);
    }
    opticaldiametermemo_->setEnabled(rotary_);
    opticaldiameterbox_->setEnabled(rotary_);
    RadioButton1_->setEnabled(rotary_);
    gratingpitchmemo_->setEnabled(false);
    gratingpitchbox_->setEnabled(false);
    checkboxstatus();
}

void TEncoderSetupForm::checkboxstatus() {
    // The check box keeps its state while it is disabled; the fields follow it only while gratings
    // can be chosen at all.
    const bool enable = rotary_ && RadioButton1_->isChecked();
    for (QWidget* field :
         std::initializer_list<QWidget*>{Label1_, gratingsizebox_, Label2_, fprbox_, addgratingbutton_}) {
        field->setEnabled(enable);
    }
}

void TEncoderSetupForm::addgratingbuttonClick() {
    if (fprbox_->text().isEmpty() || gratingsizebox_->text().isEmpty()) {
        showError(kMissingFieldsMessage);
        return;
    }
    const auto cpr = parseCustomGratingCpr(fprbox_->text());
    if (!cpr) {
        showError(kBadCprMessage);
        return;
    }
    // The new grating takes the index after the last line of the list, in both tables.
    const int index = opticaldiameterbox_->count();
    if (index >= core::kMaxGratings) {
        showError(kGratingsFullMessage);
        return;
    }
    settings_.gratingCprs[slot(index)] = *cpr;
    settings_.numgratings = index + 1;
    gratingsAdded_ = true;
    opticaldiameterbox_->addItem(customGratingLine(gratingsizebox_->text(), *cpr));

    RadioButton1_->setChecked(false);
    checkboxstatus();
    opticaldiameterbox_->setCurrentIndex(index);
    applybutton_->setFocus();
}

void TEncoderSetupForm::Button1Click() {
    const int before = std::clamp(settings_.numgratings, 0, core::kMaxGratings);
    settings_.resetGratings();
    // A table that held fewer than the four standard gratings gets their counts back as well, so no
    // standard line stands for a count of nothing.
    const auto standard = core::MainSettings::standardCprs();
    for (int i = before; i < core::kStandardGratings; ++i) {
        settings_.gratingCprs[slot(i)] = standard[slot(i)];
    }
    host_.SaveSettings();
    FormShow();
}

void TEncoderSetupForm::applybuttonClick() {
    const auto pitch = core::numfmt::parseNumber(gratingpitchbox_->text().toStdString());
    if (!pitch || std::fabs(*pitch) > static_cast<double>(FLT_MAX)) {
        showError(kBadPitchMessage);
        return;
    }
    const int unitIndex = unittypegroup_->itemIndex();
    if (unitIndex >= 0) {
        settings_.unittype = unitIndex;
    }
    settings_.encodertype = encoderunittypegroup_->itemIndex();
    // The pitch as the box shows it, with two decimals.
    settings_.gratingpitch = static_cast<float>(*pitch);
    if (unitIndex >= 0) {
        settings_.units = unittypegroup_->selectedText();
    }
    host_.ShowUnits(settings_.units);
    QDialog::accept();

    const int lines = opticaldiameterbox_->count();
    if (lines > 0) {
        settings_.gratingindex = chosenGratingIndex();
        settings_.selectedCpr = settings_.gratingCprs[slot(settings_.gratingindex)];
        // The list and the counts stay parallel: a count without a line is dropped.
        settings_.numgratings = lines;
        QStringList descriptions;
        for (int i = 0; i < lines; ++i) {
            descriptions.append(opticaldiameterbox_->itemText(i));
        }
        settings_.gratingDescriptions = descriptions;
    }
    gratingsAdded_ = false;

    host_.RecomputeUnitConversion();
    host_.RequestRescale();
    host_.SaveSettings();
}

// The selected grating; with none selected (after all custom gratings were removed while one of them
// was chosen) the previous one while it is still listed, otherwise the first.
int TEncoderSetupForm::chosenGratingIndex() const {
    const int selected = opticaldiameterbox_->currentIndex();
    if (selected >= 0) {
        return selected;
    }
    if (settings_.gratingindex >= 0 && settings_.gratingindex < opticaldiameterbox_->count()) {
        return settings_.gratingindex;
    }
    return 0;
}

void TEncoderSetupForm::reject() {
    BitBtn2Click();
}

void TEncoderSetupForm::BitBtn2Click() {
    // Gratings added during this showing go again, so the counts stay parallel to the description
    // lines, which only Apply copies.
    if (gratingsAdded_) {
        settings_.numgratings = committedGratings_;
        settings_.gratingCprs = committedCprs_;
        gratingsAdded_ = false;
    }
    QDialog::reject();
}

void TEncoderSetupForm::showError(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, this);
    box.exec();
}

} // namespace orvex::dialogs
