/*
 * Builds the about window with its labels blank except the web address and fills the rest in
 * showEvent, so the library version is asked for anew each time the program shows the window. The
 * program's version information is held from construction. OK only hides the window, and the same
 * object can be shown again.
 */
#include "dialogs/about_box_form.h"

#include "dialogs/dialog_placement.h"
#include "dialogs/named_widgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <utility>
#include <zecmds.h>

namespace orvex::dialogs {

// The fallback to DLLVersion means libraryVersion_ holds a target, which showEvent calls without a
// test.
TAboutBoxForm::TAboutBoxForm(QWidget* parent, LibraryVersion libraryVersion, ProgramVersionInfo versionInfo)
    : QDialog(parent, dialogFrameFlags(false)),
      libraryVersion_(libraryVersion ? std::move(libraryVersion) : LibraryVersion(&DLLVersion)),
      versionInfo_(std::move(versionInfo)) {
    setObjectName(QStringLiteral("AboutBoxForm"));
    setWindowTitle(QStringLiteral("About Orvex Software"));
    setModal(false);

    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("Panel1"));
    panel_->setFrameShape(QFrame::Panel);
    panel_->setFrameShadow(QFrame::Sunken);
    // Keeps the panel out of the Tab order; showEvent gives it the focus by hand.
    panel_->setFocusPolicy(Qt::ClickFocus);

    programIcon_ = makePlainLabel(QStringLiteral("ProgramIcon"), QString(), panel_);
    productName_ = makePlainLabel(QStringLiteral("ProductName"), QString(), panel_);
    version_ = makePlainLabel(QStringLiteral("Version"), QString(), panel_);
    comments_ = makePlainLabel(QStringLiteral("Comments"), QString(), panel_);
    legalNotice_ = makePlainLabel(QStringLiteral("Label1"), QString(), panel_);
    webAddress_ = makePlainLabel(QStringLiteral("WebAddress"), QString(), panel_);
    webAddress_->setText(makerWebAddress());
    dllVersion_ = makePlainLabel(QStringLiteral("TheDllVersion"), QString(), panel_);

    auto* texts = new QVBoxLayout;
    for (QLabel* label : {productName_, version_, comments_, legalNotice_, webAddress_, dllVersion_}) {
        texts->addWidget(label);
    }
    texts->addStretch();
    auto* panelLayout = new QHBoxLayout(panel_);
    panelLayout->addWidget(programIcon_, 0, Qt::AlignTop);
    panelLayout->addLayout(texts);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("OKButton"));
    // Enter presses OK even while the panel has the focus.
    okButton_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel_);
    layout->addLayout(buttons);

    connect(okButton_, &QPushButton::clicked, this, &TAboutBoxForm::OKButtonClick);
}

QString TAboutBoxForm::programPicturePath() {
    return QStringLiteral(":/pictures/logo.jpg");
}

void TAboutBoxForm::OKButtonClick() {
    hide();
}

void TAboutBoxForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimising; texts,
    // position and focus then stay as they are.
    if (event->spontaneous()) {
        return;
    }
    panel_->setFocus(Qt::OtherFocusReason);
    // The cast makes a negative number print as its 32-bit pattern: -1 gives FFFFFFFF, and 266
    // gives 10A, without leading zeros.
    dllVersion_->setText(QStringLiteral("Using DLL Version: ") +
                         QString::number(static_cast<unsigned>(libraryVersion_()), 16).toUpper());
    productName_->setText(versionInfo_.productName);
    version_->setText(QStringLiteral("Ver ") + versionInfo_.fileVersion);
    comments_->setText(versionInfo_.comments);
    legalNotice_->setText(versionInfo_.legalCopyright);
    programIcon_->setPixmap(QPixmap(programPicturePath()));
    // Comes after the texts and picture, which decide the size, and before the centring, which
    // depends on it.
    adjustSize();
    centreOnScreen(*this);
}

} // namespace orvex::dialogs
