/*
 * Builds a non-modal window of read-only values and refills it on each request. ShowInformation
 * writes the texts through Fill before show(), so the window does not appear with the values of an
 * earlier request. OK merely hides the window, which keeps its widgets and texts for the next
 * time. Placement and initial focus are left to showEvent, because they belong to a window that is
 * just appearing and not to a mere refresh of one already open.
 */
#include "dialogs/info_form.h"

#include "dialogs/dialog_placement.h"
#include "dialogs/named_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace orvex::dialogs {

namespace {

const QString kTypePrefix = QStringLiteral("Orvex Electronics Type:  ");
// Stream records carry no checksum: the count of records refused as corrupt tells how clean the line is.
const QString kDroppedPrefix = QStringLiteral("Implausible stream records dropped: ");

// A read-only, silver-grey value box that the Tab key skips.
QLineEdit* makeValueBox(const QString& name, QWidget* parent) {
    // Two settings keep the box passive: read-only blocks typing, and NoFocus keeps both Tab and a
    // mouse click from giving it the keyboard.
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    box->setPalette(palette);
    return box;
}

// Pads to four digits with zeros and does not cut longer values: 0x1A3 gives "01A3" and 0x12345
// gives "12345". The cast makes a negative value show as its two's complement bit pattern, so -1
// gives "FFFFFFFF" and not a minus sign.
QString hexVersion(int value) {
    return QStringLiteral("%1").arg(static_cast<unsigned>(value), 4, 16, QChar(u'0')).toUpper();
}

// Just the pointer is passed on, so the name has to end in a null character.
QString typeText(ze70::ElectronicsType electronicsType) {
    return QString::fromLatin1(ze70::typeName(electronicsType).data());
}

} // namespace

TInfoForm::TInfoForm(QWidget* parent) : QDialog(parent, dialogFrameFlags(true)) {
    setObjectName(QStringLiteral("InfoForm"));
    setWindowTitle(QStringLiteral("Orvex Electronics Information"));
    setModal(false);

    electronicsTypeLabel_ = makePlainLabel(QStringLiteral("ElectronicsTypeLabel"), kTypePrefix, this);
    // Takes the focus on show, so that no value box has it; not in the Tab order.
    electronicsTypeLabel_->setFocusPolicy(Qt::ClickFocus);

    auto* values = new QGridLayout;
    int row = 0;
    // Captures `row` by reference and advances it, so the order of the calls below is the order of
    // the rows on screen.
    auto addRow = [&](const QString& labelName, const QString& caption, QLineEdit* box) {
        QLabel* label = makePlainLabel(labelName, caption, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        values->addWidget(label, row, 0);
        values->addWidget(box, row, 1);
        ++row;
    };
    controllerVersionBox_ = makeValueBox(QStringLiteral("ControllerVersionBox"), this);
    interpVersionBox_ = makeValueBox(QStringLiteral("InterpVersionBox"), this);
    powerOnTimeBox_ = makeValueBox(QStringLiteral("PowerOnTimeBox"), this);
    powerOnCyclesBox_ = makeValueBox(QStringLiteral("PowerOnCyclesBox"), this);
    addRow(QStringLiteral("ControllerVersionLabel"), QStringLiteral("Orvex Controller Version:"),
           controllerVersionBox_);
    addRow(QStringLiteral("InterpVersionLabel"), QStringLiteral("Orvex Interpolator Version:"),
           interpVersionBox_);
    addRow(QStringLiteral("PowerOnTimeLabel"), QStringLiteral("Orvex Power on Time:"), powerOnTimeBox_);
    addRow(QStringLiteral("PowerOnCyclesLabel"), QStringLiteral("Orvex Power on Cycles:"), powerOnCyclesBox_);

    comPort_ = makePlainLabel(QStringLiteral("ComPort"), QString(), this);
    baudRate_ = makePlainLabel(QStringLiteral("BaudRate"), QString(), this);
    auto* line = new QHBoxLayout;
    line->addWidget(makePlainLabel(QStringLiteral("ComPortLabel"), QStringLiteral("COM Port:"), this));
    line->addWidget(comPort_);
    line->addStretch();
    line->addWidget(makePlainLabel(QStringLiteral("BaudRateLabel"), QStringLiteral("Baud Rate:"), this));
    line->addWidget(baudRate_);

    droppedRecords_ =
        makePlainLabel(QStringLiteral("DroppedRecords"), kDroppedPrefix + QStringLiteral("0"), this);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("OkButton"));
    // QDialog would otherwise make this auto-default button the one that Enter presses.
    okButton_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(electronicsTypeLabel_);
    layout->addLayout(values);
    layout->addLayout(line);
    layout->addWidget(droppedRecords_);
    layout->addLayout(buttons);

    connect(okButton_, &QPushButton::clicked, this, &TInfoForm::OkButtonClick);
}

// Replaces each text whole, prefixes included, so it can be called any number of times, with the
// window hidden or open.
void TInfoForm::Fill(const ElectronicsInformation& information) {
    electronicsTypeLabel_->setText(kTypePrefix + typeText(information.electronicsType));
    controllerVersionBox_->setText(hexVersion(information.controllerVersion));
    interpVersionBox_->setText(hexVersion(information.versionRegister));
    powerOnTimeBox_->setText(QString::number(information.powerOnTime) + QStringLiteral("  hours"));
    powerOnCyclesBox_->setText(QString::number(information.powerOnCycles));
    comPort_->setText(QStringLiteral("COM") + QString::number(information.portNumber));
    baudRate_->setText(QString::number(information.baudRate));
    droppedRecords_->setText(kDroppedPrefix + QString::number(information.droppedRecords));
}

// If the window is already open, show() has no effect and no show event follows: the values change
// in place, the window stays where the user moved it, and raise() and activateWindow() bring it
// forward.
void TInfoForm::ShowInformation(const ElectronicsInformation& information) {
    Fill(information);
    show();
    raise();
    activateWindow();
}

void TInfoForm::OkButtonClick() {
    hide();
}

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored. Returning early for them keeps the window where the user put it; shows made by the
// program centre it and set the focus anew.
void TInfoForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    centreOnScreen(*this);
    electronicsTypeLabel_->setFocus(Qt::OtherFocusReason);
}

} // namespace orvex::dialogs
