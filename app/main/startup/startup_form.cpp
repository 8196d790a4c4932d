#include "main/startup/startup_form.h"

#include "dialogs/dialog_placement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFont>
#include <QLabel>
#include <QLayout>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

namespace orvex::main {

namespace {

constexpr Qt::WindowFlags kStartupFlags =
    Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

constexpr int kWidth = 360;
constexpr int kHeight = 90;

// How long a freshly shown window may take to be mapped before it is painted anyway.
constexpr int kExposeWaitMs = 500;

} // namespace

TStartup::TStartup(QWidget* parent) : QWidget(parent, kStartupFlags) {
    setObjectName(QStringLiteral("Startup"));
    setWindowTitle(QStringLiteral("Orvex Software"));
    setFixedSize(kWidth, kHeight);

    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setTextFormat(Qt::PlainText);
    label1_->setAlignment(Qt::AlignCenter);
    label1_->setWordWrap(true);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    font.setBold(true);
    label1_->setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label1_);
}

void TStartup::setCaption(const QString& caption) {
    setWindowTitle(caption);
}

QString TStartup::caption() const {
    return windowTitle();
}

void TStartup::setLabelText(const QString& text) {
    label1_->setText(text);
    repaintNow();
}

QString TStartup::labelText() const {
    return label1_->text();
}

void TStartup::showAndRepaint() {
    const bool appearing = !isVisible();
    if (appearing) {
        // Placed before it is mapped, so that it appears in the middle of the screen.
        dialogs::centreOnScreen(*this);
    }
    show();
    raise();
    if (appearing) {
        waitUntilExposed();
        // The frame's size is known only now; move it to the middle again if the frame moved it.
        dialogs::centreOnScreen(*this);
    }
    repaintNow();
}

void TStartup::repaintNow() {
    if (!isVisible()) {
        return;
    }
    if (QLayout* own = layout(); own != nullptr) {
        own->activate();
    }
    repaint();
}

void TStartup::waitUntilExposed() {
    QWindow* window = windowHandle();
    if (window == nullptr || window->isExposed()) {
        return;
    }
    // The window system maps a new window asynchronously; until then nothing painted would show.
    // Only non-input events are handled meanwhile, and only for a bounded time.
    const QDeadlineTimer deadline(kExposeWaitMs);
    while (!window->isExposed() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!window->isExposed()) {
            QThread::msleep(5);
        }
    }
}

void TStartup::closeEvent(QCloseEvent* event) {
    // The search, reconnection and shutdown hide the window themselves when they are done.
    event->ignore();
}

} // namespace orvex::main
