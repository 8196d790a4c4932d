/*
 * Shows register values as text in read-only boxes and hands typed register writes to the host. A
 * slot number ties everything together: it indexes the captions, the boxes and the texts passed to
 * ShowReadAllPass. The window does no reading or writing of its own: the host hears when the
 * window is shown, activated or closed and receives each parsed write word. Writing starts
 * disabled and stays so until SetWriteEnabled turns it on.
 */
#include "dialogs/engineering_display.h"

#include "dialogs/engineering_display_host.h"
#include "dialogs/register_write_text.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

namespace orvex::dialogs {

namespace {

// Beside each box; the addresses are the low six bits of the register byte read.
constexpr std::array<const char*, TEngineeringDisplay::kSlots> kSlotCaptions{"GenReg0 Addr 00",
                                                                             "State Freq Addr 02",
                                                                             "Interp Depth Addr 03",
                                                                             "IndexAng Addr 04",
                                                                             "IndexAng FD Addr 05",
                                                                             "OvrSpd Alrm Addr 06",
                                                                             "LowLvl Alrm Addr 07",
                                                                             "Red Alrm Addr 08",
                                                                             "Yellow Alrm Addr 09",
                                                                             "GreenLo Addr 0A",
                                                                             "GainX  Addr 10",
                                                                             "OffsetX Addr 11",
                                                                             "GainY Addr 12",
                                                                             "OffsetY Addr 13",
                                                                             "Phase Addr 14",
                                                                             "Version Addr 20",
                                                                             "Status Addr 21",
                                                                             "yAD Addr 24",
                                                                             "xAD Addr 25",
                                                                             "Mag Addr 26",
                                                                             "Angle 29:28 Addr 29",
                                                                             "Angle 27:12 Addr 28",
                                                                             "Angle 11:0 Addr 27",
                                                                             "IntAngle Addr 2A",
                                                                             "Index Win Pos Edge Addr 2B",
                                                                             "Index Win Neg Edge Addr 2C",
                                                                             "MSP Version",
                                                                             "Power On Time",
                                                                             "Power On Cycles",
                                                                             "Z4700 Position"};

// The last slot, yet it is laid out in the register panel and not in the controller row, which
// takes slots 26 to 28. With slots 0 to 25 it makes 27 boxes, exactly three columns of nine.
constexpr int kPositionSlot = 29;
constexpr int kFirstControllerSlot = 26;
constexpr int kRegisterRows = 9; // the register panel: three columns of nine boxes

const QColor kBackground(0, 64, 128);
const QString kInvalidWriteMessage =
    QStringLiteral("Invalid Address entered.  Make sure the address is 6 hex characters in length");

// Only converts the type for std::array indexing; it checks no range, so callers must pass a slot
// from 0 to kSlots - 1.
std::size_t index(int slot) {
    return static_cast<std::size_t>(slot);
}

// WindowText is the palette role a label draws its text with; the default colour would be hard to
// read on the dark window background.
QLabel* whiteLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

// Starts from the label's own font, so that only the weight differs from the other captions.
QLabel* heading(const QString& name, const QString& text, QWidget* parent) {
    QLabel* label = whiteLabel(text, parent);
    label->setObjectName(name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

TEngineeringDisplay::TEngineeringDisplay(EngineeringDisplayHost& host, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      host_(host) {
    setObjectName(QStringLiteral("EngineeringDisplay"));
    setWindowTitle(QStringLiteral("Orvex Software Engineering Display"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
    setAutoFillBackground(true);
    buildControls();
    connect(writedatabutton_, &QPushButton::clicked, this, &TEngineeringDisplay::writedatabuttonClick);
    // Not every desktop draws a title bar (kiosks, tiling window managers), and the main menus are
    // locked while this window is open: the button and Escape are ways out that never depend on one.
    // Both close the window exactly as the title bar's close button does.
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    // A plain QWidget does not close on Escape as a QDialog does, hence the shortcut. It works
    // whichever box has the focus, and the window owns and deletes it.
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
}

// A slot outside the table gives an empty string instead of reading past the array.
QString TEngineeringDisplay::SlotCaption(int slot) {
    if (slot < 0 || slot >= kSlots) {
        return {};
    }
    return QString::fromLatin1(kSlotCaptions[index(slot)]);
}

// The boxes are made first, because the caption lambda takes its buddy from boxes_. The two loops
// further down then place each box exactly once, in the panel or in the controller row.
void TEngineeringDisplay::buildControls() {
    const QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int slot = 0; slot < kSlots; ++slot) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("ValueBox%1").arg(slot));
        box->setReadOnly(true);
        box->setFont(digits);
        // Room for ten wide characters of the fixed font, so the columns do not shift as values
        // change.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWWWWW")));
        boxes_[index(slot)] = box;
    }
    const auto caption = [this](int slot, QWidget* parent) {
        QLabel* label = whiteLabel(SlotCaption(slot), parent);
        label->setObjectName(QStringLiteral("ValueLabel%1").arg(slot));
        label->setBuddy(boxes_[index(slot)]);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };

    QLabel* returnLine = heading(QStringLiteral("ReturnLabel"),
                                 QStringLiteral("Close This Window to Return to Previous Display"), this);

    // The register panel: slots 0..25 down three columns, the position last.
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("RegisterPanel"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* grid = new QGridLayout(panel);
    grid->addWidget(heading(QStringLiteral("RegisterHeading"),
                            QStringLiteral("Z4700 Data Register Values in Hex:"), panel),
                    0, 0, 1, 6);
    // Counts the boxes placed, not the slots, so the skipped controller slots leave no gap in the
    // grid.
    int place = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (slot >= kFirstControllerSlot && slot != kPositionSlot) {
            continue;
        }
        // Row 0 holds the heading, and each panel column takes two grid columns, caption and box.
        // Slot 10 has place 10: row 1 + 1 = 2, column 2 * 1 = 2. Slot 29 has place 26: row 1 + 8 =
        // 9, column 2 * 2 = 4, with its box in column 5.
        const int row = 1 + place % kRegisterRows;
        const int column = 2 * (place / kRegisterRows);
        QWidget* box = boxes_[index(slot)];
        box->setParent(panel);
        grid->addWidget(caption(slot, panel), row, column);
        grid->addWidget(box, row, column + 1);
        ++place;
    }

    QLabel* writeCaption =
        whiteLabel(QStringLiteral("Enter 6 digit Hex number representing Address and Data to write"), this);
    writeCaption->setObjectName(QStringLiteral("WriteLabel"));
    writedatabox_ = new QLineEdit(this);
    writedatabox_->setObjectName(QStringLiteral("writedatabox"));
    writeCaption->setBuddy(writedatabox_);
    writedatabutton_ = new QPushButton(QStringLiteral("Write "), this);
    writedatabutton_->setObjectName(QStringLiteral("writedatabutton"));
    // Nothing can be sent until the host calls SetWriteEnabled(true).
    writedatabutton_->setEnabled(false);
    auto* writeRow = new QHBoxLayout;
    writeRow->addWidget(writeCaption);
    writeRow->addWidget(writedatabox_);
    writeRow->addWidget(writedatabutton_);
    writeRow->addStretch(1);

    QLabel* controllerHeading = heading(QStringLiteral("ControllerHeading"),
                                        QStringLiteral("Controller Register Values in Hex:"), this);
    auto* controllerRow = new QHBoxLayout;
    for (int slot = kFirstControllerSlot; slot < kPositionSlot; ++slot) {
        controllerRow->addWidget(caption(slot, this));
        controllerRow->addWidget(boxes_[index(slot)]);
    }
    controllerRow->addStretch(1);
    closeButton_ = new QPushButton(QStringLiteral("Close"), this);
    closeButton_->setObjectName(QStringLiteral("CloseButton"));
    controllerRow->addWidget(closeButton_);

    auto* column = new QVBoxLayout(this);
    column->addWidget(returnLine);
    column->addWidget(panel);
    column->addLayout(writeRow);
    column->addWidget(controllerHeading);
    column->addLayout(controllerRow);
    // The window always takes the size its layout asks for, and the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

// The texts come in slot order. A list shorter than kSlots leaves the remaining boxes with their
// earlier values, and entries past kSlots are ignored.
void TEngineeringDisplay::ShowReadAllPass(const QStringList& texts) {
    const int count = std::min(kSlots, static_cast<int>(texts.size()));
    for (int slot = 0; slot < count; ++slot) {
        boxes_[index(slot)]->setText(texts[slot]);
    }
}

void TEngineeringDisplay::SetWriteEnabled(bool enabled) {
    writedatabutton_->setEnabled(enabled);
}

// Reads the button itself, so there is no second flag to keep in step; it is also false while the
// whole window is disabled.
bool TEngineeringDisplay::WriteEnabled() const {
    return writedatabutton_->isEnabled();
}

// Text that does not parse brings up an error box and ends there: the host is not called and
// registerWord_ keeps the last good word. The typed text stays in the box either way, so it can be
// corrected or sent again.
void TEngineeringDisplay::writedatabuttonClick() {
    const auto word = parseRegisterWriteText(writedatabox_->text());
    if (!word) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), kInvalidWriteMessage, QMessageBox::Ok,
                        this);
        box.exec();
        return;
    }
    // Stored before the call, so the member already matches the argument while the host handles
    // the request.
    registerWord_ = *word;
    host_.EngineeringWriteRequested(registerWord_);
}

void TEngineeringDisplay::closeEvent(QCloseEvent* event) {
    // A close of the window while it is hidden (the application closing its windows) changes nothing.
    const bool open = isVisible();
    // Visibility has to be read before this point, and a minimised window still counts as visible,
    // so closing one does reach the host.
    event->accept();
    if (open) {
        // Qt hides the window only after this handler returns, so isVisible() is still true during
        // the call.
        host_.EngineeringDisplayClosed();
    }
}

void TEngineeringDisplay::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Being restored by the window system is not a new opening: it neither moves the window nor
    // reports from here.
    if (event->spontaneous()) {
        return;
    }
    // Centred on the first show only; later shows keep the place the user moved the window to.
    if (!placed_) {
        if (const QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            // For example, a frame of 1000 by 700 on an available area of 1920 by 1040 at the
            // origin: the centre is (959, 519), so the top left corner goes to (460, 170).
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        placed_ = true;
    }
    // A show that also activates the window reports here and again from event(), so the host can
    // get this call more than once for one opening.
    host_.EngineeringDisplayActivated();
}

// Catches the user coming back to the open window from another one, which brings no show event.
// The event still goes on to QWidget, whose dispatch also leads to showEvent and closeEvent.
bool TEngineeringDisplay::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && isVisible()) {
        host_.EngineeringDisplayActivated();
    }
    return QWidget::event(event);
}

} // namespace orvex::dialogs
